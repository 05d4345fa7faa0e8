#pragma once
// Every physical spell projectile: the magic missiles, the fireball, the bolts
// of the bolt fall (and the unused physical spear). The caster fetches it from
// the pool, places it, gives it a velocity and its damage, and calls Launch;
// physics moves it until its collider first touches another. That contact deals
// the direct damage to a struck enemy and the splash to every other enemy in the
// radius, plays the impact and explosion, freezes it, and returns it to the pool
// 8 seconds later. One that hits nothing goes back when its lifetime runs out.
//
// Template structure (content builds it, layer "Projectile"):
//   root: mesh renderer, one collider, a rigid body, this component (and a
//         HomingProjectileScript for missiles)
//     Trail      TrailParticles (may carry the flight AudioSource and TrailRenderers)
//     Explosion  ExplosionParticles (may carry the explosion AudioSource)
//     Light      Light
#include <glm/vec3.hpp>

#include "core/IPoolable.h"
#include "core/ISpellProjectile.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
struct Collision;
class Light;
class ParticleSystem;
class Rigidbody;
class Collider;
}  // namespace engine

namespace velmora {

class CameraScript;
class FoliageShake;

class ProjectileScript : public engine::Component, public IPoolable, public ISpellProjectile {
public:
    // Seconds from the impact to the return to the pool.
    static constexpr float RETURN_AFTER_HIT_SECONDS = 8.f;
    // Camera distance at which an impact's shake has faded to nothing.
    static constexpr float QUAKE_FALLOFF_DISTANCE = 100.f;

    // Settings of the template.
    engine::Handle<engine::ParticleSystem> TrailParticles;
    engine::Handle<engine::ParticleSystem> ExplosionParticles;
    engine::Handle<engine::ParticleSystem> TerrainHitParticles;  // optional
    engine::Handle<engine::ParticleSystem> HitPointParticles;    // optional
    engine::Handle<engine::Light> Light;                         // optional
    engine::Handle<engine::Light> SimpLight;                     // optional
    // Set by the fireball's launch: the ground marker hidden at the impact and
    // the scorch mark copied there.
    engine::Handle<engine::GameObject> PredictorTarget;
    engine::Handle<engine::GameObject> FireballDecal;
    bool DeactivateTrailOnHit = true;
    bool IsAvailableForPool = true;
    float MaxLifeTime = 10.f;
    float CameraQuake = 0.f;
    float DirectDamage = 50.f;     // set at launch
    float IndirectDamage = 50.f;   // set at launch
    float ExplosionRadius = 15.f;  // set at launch; 0 or less: no splash
    float RagdollForce = 50.f;
    float LightFlightIntensity = 5.f;
    float LightFlightRange = 7.5f;
    float LightExplosionIntensity = 15.f;
    float LightExplosionRange = 20.f;
    engine::Handle<FoliageShake> foliageShake;  // optional: shakes the plants around the impact

    // Finds the "Main Camera" object's CameraScript.
    void Start() override;
    // Schedules the return after MaxLifeTime (scaled) and plays the flight and launch sounds.
    void Launch();
    void Position(glm::vec3 newPosition);
    // The light flash and explosion effect of an impact.
    void Explode();

    bool IsAvailable() const override { return IsAvailableForPool; }
    void Recycle() override;
    void Deactivate() override;
    void Activate() override;

    float DirectHitDamage() const override { return DirectDamage; }

    void OnCollisionEnter(const engine::Collision& collision) override;

    // True from Launch until the impact or the return (for tests and the HUD).
    bool InFlight() const { return inFlight; }

private:
    engine::Routine ReturnAfter(float seconds);
    void CancelLifetime();
    // The main camera's shake, looked up once it can be found.
    CameraScript* FindMainCamera();
    void ShowLights(bool shown);

    engine::Sequence ExplosionLightSequence;
    engine::Tween lifetimeTimer;
    engine::Handle<velmora::CameraScript> mainCamera;
    bool inFlight = false;
};

}  // namespace velmora
