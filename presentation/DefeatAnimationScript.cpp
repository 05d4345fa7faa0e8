#include "presentation/DefeatAnimationScript.h"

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
}

void DefeatAnimationScript::Init() {
    // Finished without its sounds and its ending: an interrupted assembly never calls back.
    if (assembly.IsActive()) assembly.Complete(false);
    assembly.Kill();
    CrystalSequence.Kill(true);

    GetTransform().SetLocalScale(ONE);
    GetTransform().SetLocalPosition(glm::vec3(0.f));
    for (auto* part : {&Ribbon, &RibbonText, &Shine, &Shine2, &Crystal})
        if (engine::Image* image = part->Get()) image->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
}

void DefeatAnimationScript::PlayAnimation() {
    Init();
    engine::TweenManager& tweens = GetTweens();
    engine::Handle<engine::ParticleSystem> particles = Particles;
    engine::Handle<DefeatAnimationScript> self(this);

    engine::Sequence s = tweens.CreateSequence();
    PT::InsertEmblemOpening(s, tweens, PT::ObjectOf(Ribbon), PT::ObjectOf(RibbonText), PT::ObjectOf(Crystal));
    s.InsertCallback(1.5f, [particles] {
        if (particles) particles->Play();
    });
    s.Insert(1.75f, PT::Scale(tweens, PT::ObjectOf(Shine2), ONE, 0.5f, Ease::InOutCubic));
    s.Insert(2.f, PT::Scale(tweens, PT::ObjectOf(Shine), ONE, 0.5f, Ease::InOutCubic));
    // A callback at the end rather than the completion, so Init can finish an
    // interrupted assembly without reaching it.
    s.InsertCallback(ASSEMBLY_SECONDS, [self] {
        if (self) self->PlayAfterAnimation();
    });
    s.SetUpdate(true).SetLink(this);
    assembly = s;
}

void DefeatAnimationScript::PlayAfterAnimation() {
    engine::TweenManager& tweens = GetTweens();
    CrystalSequence.Kill(true);
    CrystalSequence = tweens.CreateSequence();
    CrystalSequence
        .Append(
            PT::LocalY(tweens, PT::ObjectOf(Crystal), CRYSTAL_HIGH, CRYSTAL_FLOAT_SECONDS, Ease::InOutQuad))
        .Append(
            PT::LocalY(tweens, PT::ObjectOf(Crystal), CRYSTAL_LOW, CRYSTAL_FLOAT_SECONDS, Ease::InOutQuad));
    // Unlike the rest of the emblem, the float follows the game's clock.
    CrystalSequence.SetLoops(-1, engine::LoopType::Restart).SetUpdate(false).SetLink(this);

    if (Callback) Callback();
}

}  // namespace velmora
