/*
 * Resets the victory emblem, plays a timed table of steps on it, then leaves it swaying.
 * PlayAnimation calls Init for the start pose and hands ASSEMBLY to EmblemTimeline::Assemble,
 * keeping the result in assembly; PlayAfterAnimation then replaces the two sway sequences and
 * reports through Callback. Init and PlayAfterAnimation both kill those sequences first, so loops
 * left from an earlier showing do not fight the new motion over the same parts.
 */
#include "presentation/VictoryAnimationScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "presentation/EmblemTimeline.h"
#include "presentation/PresentationTweens.h"

namespace velmora {

using engine::Ease;
using PT = PresentationTweens;

namespace {

using V = VictoryAnimationScript;

// After the shared opening: the wings and the trumpets unfold, then the two shines.
constexpr EmblemStep<V> ASSEMBLY[] = {
    {1.75f, 0.5f, &V::WingLeft, EMBLEM_POSE, Ease::InOutCubic, true,
     EmblemSound{UIClipsEnum::StageEndWingsWoosh, 0.15f, 0.5f}, true},
    {1.75f, 0.5f, &V::WingRight, EMBLEM_POSE_MIRRORED, Ease::InOutCubic, true},
    {2.f, 0.5f, &V::TrumpetsLeft, EMBLEM_POSE_MIRRORED, Ease::InOutCubic, true,
     EmblemSound{UIClipsEnum::StageEndWhoosh1, 0.15f, 0.25f}},
    {2.f, 0.5f, &V::TrumpetsRight, EMBLEM_POSE, Ease::InOutCubic, true},
    {2.25f, 0.5f, &V::Shine1, EMBLEM_POSE, Ease::InOutCubic},
    {2.5f, 0.5f, &V::Shine2, EMBLEM_POSE, Ease::InOutCubic},
};

void SetTurn(const engine::Handle<engine::Image>& part, float degrees) {
    if (engine::Image* image = part.Get())
        image->GetTransform().SetLocalRotation(engine::Transform::EulerToQuat({0.f, 0.f, degrees}));
}

}  // namespace

void VictoryAnimationScript::Init() {
    ResetPose({&WingLeft, &WingRight, &TrumpetsLeft, &TrumpetsRight, &Shine1, &Shine2});
    WingSequence.Kill(true);
    TrumpetSequence.Kill(true);
    // The turns are written after both kills, so a sway being stopped cannot have the last word on
    // the angles.
    SetTurn(WingLeft, WING_LEFT_REST);
    SetTurn(WingRight, WING_RIGHT_REST);
    SetTurn(TrumpetsLeft, TRUMPETS_LEFT_REST);
    SetTurn(TrumpetsRight, TRUMPETS_RIGHT_REST);
}

void VictoryAnimationScript::PlayAnimation() {
    Init();
    assembly = EmblemTimeline::Assemble<VictoryAnimationScript>(*this, ASSEMBLY, ASSEMBLY_SECONDS);
}

void VictoryAnimationScript::PlayAfterAnimation() {
    FloatCrystal(CRYSTAL_HIGH, CRYSTAL_LOW, true);
    WingSequence.Kill(true);
    TrumpetSequence.Kill(true);

    engine::TweenManager& tweens = GetTweens();

    // One cycle lasts 8 s: the left wing turns to 15 degrees and the right to -15 in 4 s, then
    // both return to 0 in the next 4. Each Join runs beside the Append before it, and ending at 0
    // lets the endless restart go on without a jump.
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

    if (Callback) Callback();
}

}  // namespace velmora
