#pragma once
// The tower standing in the scene. A conqueror that reaches it while it is empty
// vanishes into it, and the tower becomes an enemy battery lobbing projectiles
// at the crystal's barrier, each damaging the player, until the player's spells
// bring it down; the fall releases the conqueror, who dies in it. Every wave
// start restores a destroyed tower to empty.
//
// Structure (content builds it; one per scene):
//   - this component on the tower's root, with an AudioSource, a trigger
//     collider around its foot (the conquerors' paths end inside it) and a solid
//     collider that spell projectiles strike. Conquerors carry a kinematic
//     rigid body, so their entry into the trigger is reported.
//   - neutralTower, capturedTower: the two looks (objects with mesh renderers
//     whose shared materials have "_DissolveMaskOffset"); capturedTower is also
//     the ruin that sinks when the tower falls.
//   - smokeParticle (shown while destroyed), lightBeamParticle (rises on
//     capture, sinks on restore: its local height is tweened).
//   - projectileStartPos: where the battery's shots leave from.
//   - projectileTemplate: the shot; its first child is a trail that outlives it.
//   - impactTemplate, towerChangeClip, towerCrumblingClip.
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "enemies/TowerState.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Collider;
class Container;
class Material;
struct Collision;
}  // namespace engine

namespace velmora {

class EnemyConqueror;
class PlayerService;

class EnemyTower : public engine::Component {
public:
    static constexpr float HEALTH_BAR_HEIGHT = 17.f;
    static constexpr float CAPTURE_SECONDS = 1.f;
    static constexpr float DESTROY_SECONDS = 3.f;
    static constexpr float CAPTURED_MASK = 19.f;
    static constexpr float RESTORE_MASK = 15.f;
    static constexpr float BEAM_HEIGHT = 18.f;
    static constexpr float RESTORE_BEAM_HEIGHT = 15.f;
    static constexpr float FALL_DEPTH = -20.f;
    static constexpr float SHOT_HEIGHT = 10.f;
    static constexpr float SHOT_SECONDS = 1.f;
    static constexpr float IMPACT_LIFETIME = 2.5f;

    // Settings.
    engine::Handle<engine::GameObject> neutralTower;
    engine::Handle<engine::GameObject> capturedTower;
    engine::Handle<engine::GameObject> smokeParticle;
    engine::Handle<engine::GameObject> lightBeamParticle;
    engine::Handle<engine::GameObject> projectileStartPos;
    engine::Template projectileTemplate;
    engine::Template impactTemplate;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipPtr towerChangeClip;
    engine::AudioClipPtr towerCrumblingClip;

    // The direct damage of the spell projectile on `object`, or a negative value
    // when it carries none: its ISpellProjectile::DirectHitDamage; tests may put their own
    // reader here.
    static std::function<float(const engine::GameObject& object)> DirectDamageOf;

    void Inject(engine::Container& container) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The three transitions; each acts only from its starting state.
    void CaptureTower(float duration);
    void DestroyTower(float duration);
    void RestoreTower(float duration);
    // The battery: a shot, then the next after the conqueror's AttackInterval.
    void AttackLoop();
    void CastProjectile();

    TowerState State() const { return state; }
    EnemyConqueror* Conqueror() const;

private:
    // Every distinct shared material under both tower looks.
    std::vector<std::shared_ptr<engine::Material>> TowerMaterials() const;
    void TweenMask(float from, float to, float duration);
    void TweenBeam(float from, float to, float duration);
    void Play(const engine::AudioClipPtr& clip);
    void KillTweens();

    PlayerService* _playerService = nullptr;
    glm::vec3 capturedStartPos{0.f};
    glm::quat capturedStartRot{1.f, 0.f, 0.f, 0.f};
    int projectileLayer = -1;
    TowerState state = TowerState::Empty;
    engine::Handle<EnemyConqueror> conqueror;
    engine::Tween maskTween, beamTween, fallTween, shakeTween;
};

}  // namespace velmora
