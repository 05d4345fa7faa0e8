#pragma once
// The base of every creature that marches on the crystal: it follows its path of
// waypoints, turns toward where it goes, attacks the crystal's barrier and the
// player at a fixed rhythm once it arrives, shows a health bar from its first
// hit on, flashes on every hit, dies as a ragdoll thrown away from the blow,
// reports its death to the wave spawner and dissolves a few seconds later.
// The kinds (EnemyRunner, EnemyBoss, EnemyConqueror, EnemyExploder,
// EnemyShooter) decide how a step is made, where the walk ends, how much health
// a stage gives and, for some, how they attack.
//
// What the enemy template must hold (content builds it):
//   - on the root: the kind's component, its own collider (`mainColl`: the first
//     collider on the root object), tag "Enemy", layer "Creature"; optionally an
//     engine::Animator (flag "Run", trigger "Attack") on the root or below;
//   - limbs for the ragdoll (optional): child objects, each with a collider and
//     a rigid body. Every active collider under the creature other than the
//     root's is a limb; limbs start switched off and kinematic. A creature
//     without limbs dies without a ragdoll and keeps its collider;
//   - its look: one or more mesh renderers under the root (the body and its limbs);
//     every one of them flashes with the hit material on a hit.
// The spawner gives it the rest: path, crystal, barrier, health bar canvas and
// template, hit material, health and damage for the stage, and the death report.
// A health bar template's first child must carry the fill engine::Image; the bar
// root (a RectTransform, anchored bottom left) is placed at the enemy's screen
// point, so the canvas node it goes under should cover the whole screen.
//
// All timing is by tweens on game time, except the hit flash, which runs on
// real time and so also ends while the game is paused.
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/IDamageable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class Container;
class Image;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace velmora {

class Barrier;
class GameEventBus;
class PlayerService;
struct PlayerDefeatedEvent;

class Enemy : public engine::Component, public IDamageable {
public:
    // Seconds from death to the dissolve, and from the dissolve to removal.
    static constexpr float DISSOLVE_DELAY = 3.f;
    static constexpr float DISSOLVE_DURATION = 1.f;
    static constexpr float REMOVE_AFTER_DISSOLVE = 3.f;
    static constexpr float FINISH_PATH_ATTACK_DELAY = 1.f;
    static constexpr float HIT_FLASH_SECONDS = 0.2f;
    static constexpr float CHECKPOINT_SPREAD = 1.5f;
    static constexpr float TURN_SPEED = 5.f;

    // Settings (the template's values; these are the component's own).
    float MaxHealth = 100.f;
    float PerStageHpMultiplier = 1.f;
    float PerStageSecondHpMultiplier = 0.f;
    float MoveDuration = 20.f;  // the whole path; each step takes MoveDuration / waypoints
    float AttackDmg = 2.f;
    float AttackInterval = 2.f;
    float AttackIncrease = 0.1f;
    float AttackAnimationDelay = 0.5f;
    float healthBarYOffset = 1.5f;

    // Given by the spawner.
    float CurrentHealth = 100.f;
    std::function<void(glm::vec3)> DropLoot;
    std::shared_ptr<engine::Material> HitMaterial;
    glm::vec3 CrystalPos{0.f};
    engine::Handle<Barrier> CrystalBarrier;
    engine::Handle<engine::GameObject> HealthBarsCanvas;
    engine::Template HealthBarTemplate;

    // Run-time state.
    glm::quat TargetEnemyRotation{1.f, 0.f, 0.f, 0.f};
    engine::Sequence DamageSequence;
    engine::Tween MoveTween, AttackTween, AnimDelayTween;
    bool Dead = false;

    void Inject(engine::Container& container) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Takes every child of `spawnPath` as a waypoint, in order, and starts walking.
    void SetPath(engine::Transform& spawnPath);
    // `checkpoint` moved by a random point of the disc of radius 1.5 (in x and z).
    glm::vec3 CalcCheckPointOffsetPos(glm::vec3 checkpoint);
    // PerStageHpMultiplier x s - floor(PerStageSecondHpMultiplier x s).
    virtual void SetMaxHealth(int stageIndex);
    // Stage 1 keeps AttackDmg; from stage 2 it grows by AttackIncrease, compounding, s times.
    void SetDmg(int stageIndex);
    // Run flag on and face `checkpointPos`; the kinds then start their own step.
    virtual void Move(glm::vec3 checkpointPos);
    // Run flag off, face the crystal, attack one second later.
    void FinishPath();
    // One attack: animation, then the hit after AttackAnimationDelay; repeats every AttackInterval.
    virtual void Attack();
    // Creates the health bar if needed and shows CurrentHealth / MaxHealth.
    void SetHealthBar();
    // The only way damage enters. A blow that leaves 0 health or less kills. The
    // health it takes is announced as an EnemyDamagedEvent naming `source`, the
    // object that dealt it.
    void TakeDamage(float damage, float ragdollForce, glm::vec3 hitSourcePosition,
                    const engine::GameObject* source) override;
    using IDamageable::TakeDamage;
    virtual void Die(float ragdollForce, glm::vec3 hitSourcePosition);
    void SwitchToRagdoll(float finalDamage, glm::vec3 hitSourcePosition);
    void DissolveRagdoll();
    // Removes the creature at once, without a death report.
    virtual void DestroySelf();
    void OnPlayerDefeat(PlayerDefeatedEvent& event);

    // Read access for the spawner, the tower and tests.
    int CurrentWaypoint() const { return currentWaypoint; }
    int WaypointCount() const { return static_cast<int>(path.size()); }
    engine::Image* HealthBar() const;
    engine::Animator* GetAnimator() const;

protected:
    // The waypoint's position (the origin for an index out of range).
    glm::vec3 WaypointPosition(int index) const;
    // The step time: MoveDuration / number of waypoints.
    float StepDuration() const;
    // The point of the shield a blow from here lands on: CrystalPos + 2 x (unit
    // vector from the crystal toward `from`) + (0, height, 0).
    glm::vec3 ShieldHitPoint(glm::vec3 from, float height) const;
    // A straight, linear move of the body to `target` in one step's time, ending in
    // StepCompleted. The kinds store it in MoveTween.
    engine::Tween StraightStep(glm::vec3 target);
    // A step of the walk has ended: the kind ends the walk or moves on.
    virtual void StepCompleted() {}
    // The kinds' usual choice: FinishPath once currentWaypoint reaches `lastIndex`,
    // else on to the next waypoint, offset.
    void ContinueWalk(int lastIndex);
    // Places the health bar's root at the screen point of `worldPoint`.
    void PlaceHealthBar(glm::vec3 worldPoint);
    // Creates an effect copy, not parented, at `position` with no rotation.
    engine::GameObject* SpawnEffect(const engine::Template& source, glm::vec3 position);
    // Destroys `object` after `seconds` of game time, even if this enemy is gone by then.
    void DestroyLater(engine::GameObject* object, float seconds);
    void KillTweens();
    void SetRunning(bool running);

    PlayerService* _playerService = nullptr;
    GameEventBus* _eventBus = nullptr;
    engine::Handle<engine::Animator> AC;
    std::vector<engine::Handle<engine::GameObject>> path;
    int currentWaypoint = 0;
    engine::Handle<engine::Collider> mainColl;
    std::vector<engine::Handle<engine::Collider>> ragdollColls;
    std::vector<engine::Handle<engine::Rigidbody>> ragdollRbs;
    engine::Handle<engine::Image> healthBar;
    engine::Handle<engine::Camera> mainCamera;
    engine::Tween dissolveTween;  // the pending dissolve, cancelled by DestroySelf

private:
    bool subscribed = false;
};

}  // namespace velmora
