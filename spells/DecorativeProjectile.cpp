/*
 * Shows a projectile's effects and hides the object again by a delayed call: Launch starts the
 * trail and shows the object, Explode swaps the trail for the explosion and books the hiding. Both
 * drop a hiding still pending, so at most one is waiting.
 */
#include "spells/DecorativeProjectile.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace velmora {

void DecorativeProjectile::Start() {
    if (started) return;
    started = true;
    GetGameObject().SetActive(false);  // hidden until launched
}

void DecorativeProjectile::Launch() {
    // Launched before it ever ran: it must not hide itself at its first frame.
    started = true;
    if (engine::ParticleSystem* explosion = Explosion.Get()) {
        explosion->Stop(true, engine::StopBehaviorEnum::StopEmitting);
        explosion->Clear(true);
    }
    if (engine::ParticleSystem* trail = Trail.Get()) trail->Play(true);
    // A hiding booked by an earlier Explode would otherwise switch off this new launch within 0.5
    // s.
    if (deactivateDelayed.IsActive()) deactivateDelayed.Kill();
    GetGameObject().SetActive(true);
}

void DecorativeProjectile::Explode() {
    if (engine::ParticleSystem* explosion = Explosion.Get()) explosion->Play(true);
    if (engine::ParticleSystem* trail = Trail.Get())
        trail->Stop(true, engine::StopBehaviorEnum::StopEmitting);
    if (deactivateDelayed.IsActive()) deactivateDelayed.Kill();
    // The callback holds a handle and tests it, as the object may be gone when the delay ends.
    engine::Handle<engine::GameObject> object(&GetGameObject());
    deactivateDelayed = GetTweens()
                            .DelayedCall(HIDE_AFTER_EXPLOSION_SECONDS,
                                         [object] {
                                             if (object) object->SetActive(false);
                                         })
                            .SetLink(&GetGameObject());
}

}  // namespace velmora
