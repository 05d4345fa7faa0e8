/*
 * Stops and restarts the two sequences an emblem owns, the assembly and the crystal's float.
 * ResetPose ends both before it writes the start pose, since a sequence still running would
 * overwrite the scales.
 */
#include "presentation/StageEndEmblem.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "presentation/EmblemTimeline.h"
#include "presentation/PresentationTweens.h"

namespace velmora {

namespace {

void Shrink(const engine::Handle<engine::Image>& part) {
    if (engine::Image* image = part.Get()) image->GetTransform().SetLocalScale(glm::vec3(0.f));
}

}  // namespace

void StageEndEmblem::ResetPose(std::initializer_list<engine::Handle<engine::Image>*> own) {
    // False skips the callbacks; otherwise the remaining whooshes would sound and
    // PlayAfterAnimation would start the float.
    if (assembly.IsActive()) assembly.Complete(false);
    assembly.Kill();
    CrystalSequence.Kill(true);

    // The emblem's own object stays at full scale; it is hidden by its parts being at zero.
    GetTransform().SetLocalScale(EMBLEM_POSE);
    GetTransform().SetLocalPosition(glm::vec3(0.f));
    for (auto* part : {&Ribbon, &RibbonText, &Crystal})
        Shrink(*part);
    for (auto* part : own)
        Shrink(*part);
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
}

void StageEndEmblem::FloatCrystal(float high, float low, bool realTime) {
    // Ends an earlier float first, so two loops never drive the same height.
    CrystalSequence.Kill(true);
    CrystalSequence = EmblemTimeline::FloatCrystal(GetTweens(), PresentationTweens::ObjectOf(Crystal), high,
                                                   low, CRYSTAL_FLOAT_SECONDS);
    CrystalSequence.SetUpdate(realTime).SetLink(this);
}

}  // namespace velmora
