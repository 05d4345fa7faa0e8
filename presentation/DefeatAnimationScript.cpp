#include "presentation/DefeatAnimationScript.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "presentation/EmblemTimeline.h"
#include "presentation/PresentationTweens.h"

namespace velmora {

using engine::Ease;
using PT = PresentationTweens;

namespace {

using D = DefeatAnimationScript;

// After the shared opening: the sparkles burst as the crystal lands, then the two shines.
constexpr EmblemStep<D> ASSEMBLY[] = {
    {1.5f, 0.f, nullptr, EMBLEM_POSE, Ease::Linear, false, std::nullopt, true},
    {1.75f, 0.5f, &D::Shine2, EMBLEM_POSE, Ease::InOutCubic},
    {2.f, 0.5f, &D::Shine, EMBLEM_POSE, Ease::InOutCubic},
};

}  // namespace

void DefeatAnimationScript::Init() {
    // Finished without its sounds and its ending: an interrupted assembly never calls back.
    if (assembly.IsActive()) assembly.Complete(false);
    assembly.Kill();
    CrystalSequence.Kill(true);

    GetTransform().SetLocalScale(EMBLEM_POSE);
    GetTransform().SetLocalPosition(glm::vec3(0.f));
    for (auto* part : {&Ribbon, &RibbonText, &Shine, &Shine2, &Crystal})
        if (engine::Image* image = part->Get()) image->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
}

void DefeatAnimationScript::PlayAnimation() {
    Init();
    assembly = EmblemTimeline::Assemble<DefeatAnimationScript>(*this, ASSEMBLY, ASSEMBLY_SECONDS);
}

void DefeatAnimationScript::PlayAfterAnimation() {
    engine::TweenManager& tweens = GetTweens();
    CrystalSequence.Kill(true);
    CrystalSequence = EmblemTimeline::FloatCrystal(tweens, PT::ObjectOf(Crystal), CRYSTAL_HIGH, CRYSTAL_LOW,
                                                   CRYSTAL_FLOAT_SECONDS);
    // Unlike the rest of the emblem, the float follows the game's clock.
    CrystalSequence.SetUpdate(false).SetLink(this);

    if (Callback) Callback();
}

}  // namespace velmora
