/*
 * Runs the emblem in two stages. PlayAnimation resets everything through Init and builds a
 * one-shot assembly, whose last callback hands over to PlayAfterAnimation; that starts three
 * endless loops and then calls Callback. The sequences are kept as members so that a replay can
 * stop them before it writes the start pose.
 */
#include "presentation/VictoryAnimationScript.h"

#include "core/AudioRouter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "presentation/PresentationTweens.h"

namespace velmora {

using engine::Ease;
using PT = PresentationTweens;

namespace {

constexpr glm::vec3 ONE{1.f};
constexpr glm::vec3 MIRRORED{-1.f, 1.f, 1.f};

void SetScale(const engine::Handle<engine::Image>& part, glm::vec3 scale) {
    if (engine::Image* image = part.Get()) image->GetTransform().SetLocalScale(scale);
}

void SetTurn(const engine::Handle<engine::Image>& part, float degrees) {
    if (engine::Image* image = part.Get())
        image->GetTransform().SetLocalRotation(engine::Transform::EulerToQuat({0.f, 0.f, degrees}));
}

}  // namespace

void VictoryAnimationScript::Init() {
    // The assembly is finished without its sounds and without its ending, so an
    // interrupted assembly never starts the idle loop or calls back.
    if (assembly.IsActive()) assembly.Complete(false);
    // All four sequences must be stopped before the poses below are set, or the next update could
    // write over them.
    assembly.Kill();
    CrystalSequence.Kill(true);
    WingSequence.Kill(true);
    TrumpetSequence.Kill(true);

    GetTransform().SetLocalScale(ONE);
    GetTransform().SetLocalPosition(glm::vec3(0.f));
    // Zero scale hides the parts while they stay active, and it is the start value the assembly's
    // scale tweens read.
    for (auto* part : {&Ribbon, &RibbonText, &Crystal, &WingLeft, &WingRight, &TrumpetsLeft, &TrumpetsRight,
                       &Shine1, &Shine2})
        SetScale(*part, glm::vec3(0.f));
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
    // The assembly turns these four from their rest angles to 0, the angle the idle sway starts
    // from and returns to.
    SetTurn(WingLeft, WING_LEFT_REST);
    SetTurn(WingRight, WING_RIGHT_REST);
    SetTurn(TrumpetsLeft, TRUMPETS_LEFT_REST);
    SetTurn(TrumpetsRight, TRUMPETS_RIGHT_REST);
}

void VictoryAnimationScript::PlayAnimation() {
    Init();
    engine::TweenManager& tweens = GetTweens();
    engine::Handle<engine::ParticleSystem> particles = Particles;
    engine::Handle<VictoryAnimationScript> self(this);

    engine::Sequence s = tweens.CreateSequence();
    // Fills the time up to 1.5 s; the wings follow at 1.75 s.
    PT::InsertEmblemOpening(s, tweens, PT::ObjectOf(Ribbon), PT::ObjectOf(RibbonText), PT::ObjectOf(Crystal));
    s.InsertCallback(1.75f, [particles] {
        AudioRouter::PlayUISound(UIClipsEnum::StageEndWingsWoosh, 0.15f, 0.5f);
        if (particles) particles->Play();
    });
    s.Insert(1.75f, PT::Scale(tweens, PT::ObjectOf(WingLeft), ONE, 0.5f, Ease::InOutCubic));
    s.Insert(1.75f, PT::RotateZ(tweens, PT::ObjectOf(WingLeft), 0.f, 0.5f, Ease::InOutCubic));
    // Growing from zero to -1 in x flips the image sideways. The right wing and the left trumpets
    // end this way, so Init's zero scale suits both kinds of part.
    s.Insert(1.75f, PT::Scale(tweens, PT::ObjectOf(WingRight), MIRRORED, 0.5f, Ease::InOutCubic));
    s.Insert(1.75f, PT::RotateZ(tweens, PT::ObjectOf(WingRight), 0.f, 0.5f, Ease::InOutCubic));
    s.InsertCallback(2.f, [] { AudioRouter::PlayUISound(UIClipsEnum::StageEndWhoosh1, 0.15f, 0.25f); });
    s.Insert(2.f, PT::Scale(tweens, PT::ObjectOf(TrumpetsLeft), MIRRORED, 0.5f, Ease::InOutCubic));
    s.Insert(2.f, PT::RotateZ(tweens, PT::ObjectOf(TrumpetsLeft), 0.f, 0.5f, Ease::InOutCubic));
    s.Insert(2.f, PT::Scale(tweens, PT::ObjectOf(TrumpetsRight), ONE, 0.5f, Ease::InOutCubic));
    s.Insert(2.f, PT::RotateZ(tweens, PT::ObjectOf(TrumpetsRight), 0.f, 0.5f, Ease::InOutCubic));
    s.Insert(2.25f, PT::Scale(tweens, PT::ObjectOf(Shine1), ONE, 0.5f, Ease::InOutCubic));
    // Runs until 3 s, so the last part reaches full size just as the ending is called.
    s.Insert(2.5f, PT::Scale(tweens, PT::ObjectOf(Shine2), ONE, 0.5f, Ease::InOutCubic));
    // The ending is a callback at 3 s rather than the sequence's completion, so
    // that Init can finish an interrupted assembly without reaching it.
    s.InsertCallback(ASSEMBLY_SECONDS, [self] {
        if (self) self->PlayAfterAnimation();
    });
    s.SetUpdate(true).SetLink(this);
    assembly = s;
}

void VictoryAnimationScript::PlayAfterAnimation() {
    engine::TweenManager& tweens = GetTweens();
    // The members are about to be overwritten; a loop still running would then be out of reach and
    // would move the same parts as the new one.
    CrystalSequence.Kill(true);
    WingSequence.Kill(true);
    TrumpetSequence.Kill(true);

    CrystalSequence = tweens.CreateSequence();
    CrystalSequence
        .Append(
            PT::LocalY(tweens, PT::ObjectOf(Crystal), CRYSTAL_HIGH, CRYSTAL_FLOAT_SECONDS, Ease::InOutQuad))
        .Append(
            PT::LocalY(tweens, PT::ObjectOf(Crystal), CRYSTAL_LOW, CRYSTAL_FLOAT_SECONDS, Ease::InOutQuad));
    // One round is a rise and an equally long fall, twice CRYSTAL_FLOAT_SECONDS. It ends at
    // CRYSTAL_LOW, so a crystal that began there restarts without a jump.
    CrystalSequence.SetLoops(-1, engine::LoopType::Restart).SetUpdate(true).SetLink(this);

    // Swings a pair in opposite directions: Join starts the right part together with the left,
    // with the angle negated. Both return to 0 before the loop restarts, so there is no jump. The
    // new sequence is written straight into the member passed in.
    auto sway = [&](engine::Sequence& sequence, const engine::Handle<engine::Image>& left,
                    const engine::Handle<engine::Image>& right, float degrees) {
        sequence = tweens.CreateSequence();
        sequence.Append(PT::RotateZ(tweens, PT::ObjectOf(left), degrees, SWAY_SECONDS, Ease::InOutQuad))
            .Join(PT::RotateZ(tweens, PT::ObjectOf(right), -degrees, SWAY_SECONDS, Ease::InOutQuad))
            .Append(PT::RotateZ(tweens, PT::ObjectOf(left), 0.f, SWAY_SECONDS, Ease::InOutQuad))
            .Join(PT::RotateZ(tweens, PT::ObjectOf(right), 0.f, SWAY_SECONDS, Ease::InOutQuad));
        sequence.SetLoops(-1, engine::LoopType::Restart).SetUpdate(true).SetLink(this);
    };
    sway(WingSequence, WingLeft, WingRight, WING_SWAY);
    sway(TrumpetSequence, TrumpetsLeft, TrumpetsRight, TRUMPET_SWAY);

    // Comes last, so the loops already exist if the callee calls back into this object, for
    // example to replay it. Callback is not cleared, so it is called again after each completed
    // assembly.
    if (Callback) Callback();
}

}  // namespace velmora
