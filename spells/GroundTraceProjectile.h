#pragma once
// The ice spearhead: races along a fixed height at MovementVector; every
// UpdateDistance units it looks down onto the terrain, moves its ground effect
// there and strikes each enemy within ExplosionRadius once. It ends when a
// ground check misses the terrain.
//
// Template structure (layer "Projectile"): root with this component (and an
// optional AudioSource); child "Effect" with the ground ParticleSystem.
#include <vector>

#include <glm/vec3.hpp>

#include "core/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Container;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class CameraScript;
class Enemy;
class FoliageShake;
class ObjectPool;

class GroundTraceProjectile : public engine::Component, public IPoolable {
public:
    static constexpr float RAGDOLL_FORCE = 100.f;
    static constexpr float PROBE_HEIGHT = 50.f;
    static constexpr float PROBE_LENGTH = 100.f;
    // Camera distance at which a strike no longer shakes it.
    static constexpr float QUAKE_FALLOFF_DISTANCE = 100.f;

    bool IsAvailableForPool = true;
    float UpdateDistance = 2.f;                     // setting
    float Damage = 0.f;                             // set at launch
    float ExplosionRadius = 0.f;                    // set at launch
    float CameraQuake = 0.f;                        // setting
    engine::Handle<engine::ParticleSystem> Effect;  // setting
    glm::vec3 MovementVector{0.f};                  // set at launch
    engine::Handle<FoliageShake> foliageShake;      // setting: shakes the plants at each strike

    void Inject(engine::Container& container) override;
    void Start() override;
    void Update() override;
    // Starts its sound (random pitch).
    void Launch();

    bool IsAvailable() const override { return IsAvailableForPool; }
    void Recycle() override;
    void Deactivate() override;
    void Activate() override;

    // Enemies struck by this flight.
    const std::vector<engine::Handle<Enemy>>& GetHitEnemies() const { return HitEnemies; }

private:
    void GroundCheck();
    // Damages every enemy around `center` not struck yet by this flight.
    void Strike(glm::vec3 center);
    void CameraQuakeAt(glm::vec3 position);

    ObjectPool* _objectPool = nullptr;
    glm::vec3 LastUpdatePosition{0.f};
    float TimeSinceLastUpdate = 0.f;
    engine::Handle<velmora::CameraScript> mainCamera;
    engine::Tween MovementTween;
    std::vector<engine::Handle<Enemy>> HitEnemies;
};

}  // namespace velmora
