#include "presentation/DefeatAnimationScript.h"

#include "presentation/EmblemTimeline.h"

namespace velmora {

using engine::Ease;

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
    ResetPose({&Shine, &Shine2});
}

void DefeatAnimationScript::PlayAnimation() {
    Init();
    assembly = EmblemTimeline::Assemble<DefeatAnimationScript>(*this, ASSEMBLY, ASSEMBLY_SECONDS);
}

void DefeatAnimationScript::PlayAfterAnimation() {
    // Unlike the rest of the emblem, the float follows the game's clock.
    FloatCrystal(CRYSTAL_HIGH, CRYSTAL_LOW, false);

    if (Callback) Callback();
}

}  // namespace velmora
