/*
 * Carries a creature from its spawn path to its removal. SetPath collects waypoints and starts
 * Move; ContinueWalk goes on to the next one or calls FinishPath, after which Attack keeps
 * rescheduling itself. TakeDamage lowers the health, updates the bar, flashes the body and calls
 * Die once; Die turns the creature into a ragdoll, and DissolveRagdoll later fades and removes it.
 * Delayed steps are tweens linked to the game object, and KillTweens must stop those of walking
 * and attacking before physics takes over the body.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameEventBus.h"
#include "core/events/PlayerDefeatedEvent.h"
#include "crystal/Barrier.h"
#include "enemies/CreatureDissolver.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
// The rotation whose forward (+z) looks along `direction`; `fallback` when the
// direction is zero or straight up or down, where no such rotation is defined.
glm::quat LookRotation(glm::vec3 direction, glm::quat fallback) {
    float length = glm::length(direction);
    // Dividing by a length near 0 would give no usable direction, as when the creature already
    // stands on its target.
    if (length < 1e-6f) return fallback;
    glm::vec3 forward = direction / length;
    // A dot product above 0.9999 means within about 0.8 degrees of vertical, where the up vector
    // no longer fixes the turn.
    if (std::abs(glm::dot(forward, glm::vec3(0.f, 1.f, 0.f))) > 0.9999f) return fallback;
    // The left-handed form is the one that maps +z to `forward`; glm's right-handed form would map
    // -z to it and turn the creature's back to the target.
    return glm::quatLookAtLH(forward, glm::vec3(0.f, 1.f, 0.f));
}
}  // namespace

void Enemy::Inject(engine::Container& container) {
    _eventBus = &container.Resolve<GameEventBus>();
    _playerService = &container.Resolve<PlayerService>();
}

void Enemy::Awake() {
    // The camera is needed only to place the health bar; without it PlaceHealthBar returns early.
    if (engine::GameObject* cameraObject = GetWorld().Find("Main Camera"))
        mainCamera = cameraObject->GetComponent<engine::Camera>();
    AC = GetGameObject().GetComponent<engine::Animator>();
    if (!AC) AC = GetGameObject().GetComponentInChildren<engine::Animator>();
    engine::Collider* own = GetGameObject().GetComponent<engine::Collider>();
    mainColl = own;
    // Update turns towards this from the first frame, so it starts as the present rotation and the
    // creature holds still until Move sets a heading.
    TargetEnemyRotation = GetTransform().Rotation();
    // Every other collider is a limb of the ragdoll, off and still until death.
    for (engine::Collider* collider : GetGameObject().GetComponentsInChildren<engine::Collider>()) {
        if (collider == own) continue;
        ragdollColls.emplace_back(collider);
        collider->SetEnabled(false);
        // Kinematic bodies stay where the creature's own movement puts them; SwitchToRagdoll
        // undoes this at death.
        if (auto* body = collider->GetGameObject().GetComponent<engine::Rigidbody>()) {
            ragdollRbs.emplace_back(body);
            body->SetIsKinematic(true);
        }
    }
}

void Enemy::Start() {
    // The flag pairs this with OnDestroy, so the listener is added once and taken off only if it
    // was added.
    if (_eventBus && !subscribed) {
        _eventBus->On(this, &Enemy::OnPlayerDefeat);
        subscribed = true;
    }
}

void Enemy::OnDestroy() {
    if (_eventBus && subscribed) _eventBus->Off(this, &Enemy::OnPlayerDefeat);
    subscribed = false;
    // The bar lives on the health bar canvas, not under the creature: it goes with it.
    if (engine::Image* bar = healthBar.Get())
        if (engine::Transform* barRoot = bar->GetTransform().Parent())
            GetWorld().Destroy(&barRoot->GetGameObject());
}

void Enemy::Update() {
    // A ragdoll's limbs hang from the root: turning it would drag them about.
    if (!Dead) {
        // Each frame covers a share of the angle still left, so the turn slows as it nears its
        // end. The clamp keeps a long frame from swinging past the target: a product of 1.4
        // becomes 1 and lands on it.
        float t = std::clamp(GetTime().DeltaTime() * TURN_SPEED, 0.f, 1.f);
        GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), TargetEnemyRotation, t));
    }
    if (healthBar) PlaceHealthBar(GetTransform().Position() + GetTransform().Up() * healthBarYOffset);
}

// ---- set-up -------------------------------------------------------------------

void Enemy::SetPath(engine::Transform& spawnPath) {
    // Waypoints follow the child order of the spawn path. They are appended, so a second call
    // would lengthen the walk, not replace it.
    for (int i = 0; i < spawnPath.ChildCount(); ++i)
        path.emplace_back(&spawnPath.GetChild(i)->GetGameObject());
    if (path.empty()) {
        engine::Log::Warning("Enemy: spawn path " + spawnPath.GetGameObject().Name() + " has no waypoints");
        return;
    }
    // Comes after the path is filled, because StepDuration divides by the number of waypoints.
    Move(CalcCheckPointOffsetPos(WaypointPosition(currentWaypoint)));
}

glm::vec3 Enemy::CalcCheckPointOffsetPos(glm::vec3 checkpoint) {
    engine::Random& random = GetRandom();
    float x, y;
    // Draws from the square until the point falls in the unit circle, which spreads points evenly
    // over the disc. (0.9, 0.9) gives 1.62 and is drawn again; (0.6, 0.6) gives 0.72 and is kept.
    // The height of the checkpoint is unchanged.
    do {
        x = random.Range(-1.f, 1.f);
        y = random.Range(-1.f, 1.f);
    } while (x * x + y * y > 1.f);
    return checkpoint + glm::vec3(CHECKPOINT_SPREAD * x, 0.f, CHECKPOINT_SPREAD * y);
}

void Enemy::SetMaxHealth(int stageIndex) {
    float s = static_cast<float>(stageIndex);
    // Only the second term is rounded down. With multipliers 10 and 1.5, stage 3 gives 30 -
    // floor(4.5) = 26. The call also refills the current health.
    MaxHealth = PerStageHpMultiplier * s - std::floor(PerStageSecondHpMultiplier * s);
    CurrentHealth = MaxHealth;
}

void Enemy::SetDmg(int stageIndex) {
    if (stageIndex < 2) return;
    // The increase compounds once per stage number, and stage 1 returns above without one. With
    // damage 10 and an increase of 0.1, stage 2 gives 11 and then 12.1. It builds on the present
    // value, so a second call would raise it again.
    for (int i = 0; i < stageIndex; ++i) {
        AttackDmg += AttackDmg * AttackIncrease;
        if (!std::isfinite(AttackDmg)) break;  // it stays there
    }
}

glm::vec3 Enemy::WaypointPosition(int index) const {
    // A bad index or a waypoint that no longer exists yields the world origin instead of a bad
    // access.
    if (index < 0 || index >= static_cast<int>(path.size()) || !path[index]) return glm::vec3(0.f);
    return path[index]->GetTransform().Position();
}

float Enemy::StepDuration() const {
    // The total time is shared equally whatever the distances: 20 seconds over 4 waypoints is 5
    // for each, so longer legs are walked faster. An empty path would divide by 0.
    return path.empty() ? MoveDuration : MoveDuration / static_cast<float>(path.size());
}

// ---- walking and attacking -------------------------------------------------------

void Enemy::SetRunning(bool running) {
    if (AC) AC->SetBool("Run", running);
}

void Enemy::Move(glm::vec3 checkpointPos) {
    SetRunning(true);
    // Sets only the heading; Update does the turning, and the position is moved by a tween such as
    // the one StraightStep makes.
    TargetEnemyRotation = LookRotation(checkpointPos - GetTransform().Position(), TargetEnemyRotation);
}

void Enemy::FinishPath() {
    SetRunning(false);
    TargetEnemyRotation = LookRotation(CrystalPos - GetTransform().Position(), TargetEnemyRotation);
    engine::Handle<Enemy> self(this);
    AttackTween = GetTweens()
                      .DelayedCall(FINISH_PATH_ATTACK_DELAY,
                                   [self] {
                                       if (self) self->Attack();
                                   })
                      .SetLink(&GetGameObject());
}

engine::Tween Enemy::StraightStep(glm::vec3 target) {
    engine::Handle<Enemy> self(this);
    // The raw transform is usable in the lambdas because the tween is linked to the object that
    // owns it.
    engine::Transform* body = &GetTransform();
    // The tween is returned, not stored. KillTweens stops walking through MoveTween, so a caller
    // has to keep it there for death and defeat to end the step.
    return GetTweens()
        .To<glm::vec3>([body] { return body->Position(); }, [body](glm::vec3 p) { body->SetPosition(p); },
                       target, StepDuration())
        .SetEase(engine::Ease::Linear)
        .SetLink(&GetGameObject())
        .OnComplete([self] {
            if (self) self->StepCompleted();
        });
}

void Enemy::ContinueWalk(int lastIndex) {
    // With a last index of 3, arriving at 2 moves on to 3, and arriving at 3 ends the walk.
    if (currentWaypoint >= lastIndex) {
        FinishPath();
        return;
    }
    ++currentWaypoint;
    Move(CalcCheckPointOffsetPos(WaypointPosition(currentWaypoint)));
}

glm::vec3 Enemy::ShieldHitPoint(glm::vec3 from, float height) const {
    glm::vec3 away = from - CrystalPos;
    float length = glm::length(away);
    // A point at the crystal itself has no direction; the zero vector then leaves the hit straight
    // above the crystal's position.
    glm::vec3 unit = length > 1e-6f ? away / length : glm::vec3(0.f);
    // The point lies 2 units from the crystal on the attacker's side, raised by `height`. With the
    // crystal at the origin, an attacker at (6, 0, 8) and height 1, the result is (1.2, 1, 1.6).
    return CrystalPos + 2.f * unit + glm::vec3(0.f, height, 0.f);
}

void Enemy::Attack() {
    if (AC) AC->SetTrigger("Attack");
    engine::Handle<Enemy> self(this);
    // The blow waits for the animation to reach its strike. With a delay of 0.5 and an interval of
    // 2, blows land 0.5, 2.5 and 4.5 seconds after the first Attack. Dying in between kills this
    // tween, and the blow does not land.
    AnimDelayTween = GetTweens()
                         .DelayedCall(AttackAnimationDelay,
                                      [self] {
                                          if (!self) return;
                                          glm::vec3 hitPoint =
                                              self->ShieldHitPoint(self->GetTransform().Position(), 1.f);
                                          if (self->CrystalBarrier)
                                              self->CrystalBarrier->HitBarrier(hitPoint, true);
                                          if (self->_playerService)
                                              self->_playerService->TakeDamage(self->AttackDmg);
                                      })
                         .SetLink(&GetGameObject());
    // Counted from the start of this attack, not from its blow. Killing AttackTween is enough to
    // break the chain.
    AttackTween = GetTweens()
                      .DelayedCall(AttackInterval,
                                   [self] {
                                       if (self) self->Attack();
                                   })
                      .SetLink(&GetGameObject());
}

// ---- damage and the health bar ---------------------------------------------------

engine::Image* Enemy::HealthBar() const {
    return healthBar.Get();
}
engine::Animator* Enemy::GetAnimator() const {
    return AC.Get();
}

void Enemy::SetHealthBar() {
    // The bar is built on first need, so a creature without one yet costs the canvas nothing. The
    // handle keeps the fill image, and the bar's root is reached as its parent.
    if (!healthBar) {
        if (!HealthBarsCanvas || !HealthBarTemplate) return;
        engine::GameObject* bar = HealthBarTemplate.Build(GetWorld(), &HealthBarsCanvas->GetTransform());
        engine::GameObject* fill = bar ? bar->Child(0) : nullptr;
        healthBar = fill ? fill->GetComponent<engine::Image>() : nullptr;
        if (!healthBar) {
            engine::Log::Error("Enemy: the health bar template's first child has no image");
            // Nothing else refers to this half-usable bar, so it has to be removed here.
            if (bar) GetWorld().Destroy(bar);
            return;
        }
        // Places the new bar at once instead of leaving it where the template put it until the
        // next Update.
        PlaceHealthBar(GetTransform().Position() + GetTransform().Up() * healthBarYOffset);
    }
    healthBar->FillAmount = MaxHealth != 0.f ? CurrentHealth / MaxHealth : 0.f;
}

void Enemy::PlaceHealthBar(glm::vec3 worldPoint) {
    engine::Image* bar = healthBar.Get();
    engine::Transform* barRoot = bar ? bar->GetTransform().Parent() : nullptr;
    if (!barRoot || !mainCamera) return;
    glm::vec3 screen = mainCamera->WorldToScreenPoint(worldPoint);
    if (auto* rect = barRoot->GetGameObject().GetComponent<engine::RectTransform>()) {
        engine::Canvas* canvas = rect->GetCanvas();
        float scale = canvas ? canvas->ScaleFactor() : 1.f;
        // Anchored positions are in canvas units, not pixels: a screen x of 960 at a scale factor
        // of 1.5 becomes 640.
        rect->SetAnchoredPosition(glm::vec2(screen.x, screen.y) / scale);
    } else {
        barRoot->SetLocalPosition(glm::vec3(screen.x, screen.y, 0.f));
    }
}

void Enemy::TakeDamage(float damage, float ragdollForce, glm::vec3 hitSourcePosition) {
    CurrentHealth -= damage;
    SetHealthBar();

    // The flash covers the whole body: a creature is built of several limb meshes.
    // A previous flash is finished first, so its callback puts every renderer's
    // own material back before this one remembers them.
    if (HitMaterial) {
        if (DamageSequence.IsActive()) DamageSequence.Complete(true);
        struct Flashed {
            engine::Handle<engine::MeshRenderer> Renderer;
            std::shared_ptr<engine::Material> Own;
        };
        // Both callbacks share this list, which lives as long as the sequence holds them. Its
        // handles let a renderer that disappears during the flash be skipped.
        auto body = std::make_shared<std::vector<Flashed>>();
        for (engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
            body->push_back({engine::Handle<engine::MeshRenderer>(renderer), renderer->SharedMaterial()});
        if (!body->empty()) {
            // The local copy keeps one material for the whole flash even if HitMaterial is changed
            // meanwhile.
            std::shared_ptr<engine::Material> flash = HitMaterial;
            DamageSequence = GetTweens().CreateSequence();
            DamageSequence
                .AppendCallback([body, flash] {
                    for (Flashed& part : *body)
                        if (part.Renderer) part.Renderer->SetSharedMaterial(flash);
                })
                .AppendInterval(HIT_FLASH_SECONDS)
                .AppendCallback([body] {
                    for (Flashed& part : *body)
                        if (part.Renderer) part.Renderer->SetSharedMaterial(part.Own);
                });
            DamageSequence.SetUpdate(true).SetLink(&GetGameObject());
        }
    }

    // Dead limits this to one death; blows on the body afterwards still lower the health and flash
    // it.
    if (CurrentHealth <= 0.f && !Dead) Die(ragdollForce, hitSourcePosition);
}

// ---- death and removal -----------------------------------------------------------

void Enemy::KillTweens() {
    if (MoveTween.IsActive()) MoveTween.Kill();
    if (AnimDelayTween.IsActive()) AnimDelayTween.Kill();
    if (AttackTween.IsActive()) AttackTween.Kill();
}

void Enemy::Die(float ragdollForce, glm::vec3 hitSourcePosition) {
    // Set before anything else, so a further blow cannot start a second death, and Update stops
    // turning the root under the ragdoll.
    Dead = true;
    KillTweens();
    // An animator still running would go on posing the limbs that physics is about to move.
    if (AC) AC->SetEnabled(false);
    SwitchToRagdoll(ragdollForce, hitSourcePosition);
    if (DropLoot) DropLoot(GetTransform().Position());
    engine::Handle<Enemy> self(this);
    // KillTweens leaves this tween alone; DestroySelf stops it separately.
    dissolveTween = GetTweens()
                        .DelayedCall(DISSOLVE_DELAY,
                                     [self] {
                                         if (self) self->DissolveRagdoll();
                                     })
                        .SetLink(&GetGameObject());
    if (engine::Image* bar = healthBar.Get())
        if (engine::Transform* barRoot = bar->GetTransform().Parent())
            GetWorld().Destroy(&barRoot->GetGameObject());
}

void Enemy::SwitchToRagdoll(float finalDamage, glm::vec3 hitSourcePosition) {
    // A creature without limb bodies keeps its main collider and stays as it stood until it
    // dissolves.
    if (ragdollRbs.empty()) return;
    // Goes off before the limbs' colliders come on, since they lie inside it or close by and would
    // be pushed apart.
    if (mainColl) mainColl->SetEnabled(false);
    // Only the force is capped; the value scaled by 0.1 below is not. 500 gives a force of 200
    // with 50, and the crystal's blast of 100 gives 100 with 10.
    float force = std::min(finalDamage, 200.f);
    for (auto& body : ragdollRbs) {
        if (!body) continue;
        // A kinematic body ignores forces, so this has to come before the push.
        body->SetIsKinematic(false);
        body->AddExplosionForce(force, hitSourcePosition, finalDamage * 0.1f, 0.25f,
                                engine::ForceMode::Impulse);
    }
    for (auto& collider : ragdollColls)
        if (collider) collider->SetEnabled(true);
}

void Enemy::DissolveRagdoll() {
    // Die has already removed the bar, but a blow on the dead body goes through SetHealthBar and
    // can build another.
    if (engine::Image* bar = healthBar.Get())
        if (engine::Transform* barRoot = bar->GetTransform().Parent())
            GetWorld().Destroy(&barRoot->GetGameObject());
    auto* dissolver = GetGameObject().AddComponent<CreatureDissolver>();
    // Must come before Dissolve, whose fade works on the materials swapped in here.
    dissolver->SwitchMaterials();
    dissolver->Dissolve(DISSOLVE_DURATION);
    // The delay runs from the start of the fade, so it has to be at least DISSOLVE_DURATION for
    // the fade to be seen to its end.
    DestroyLater(&GetGameObject(), REMOVE_AFTER_DISSOLVE);
}

void Enemy::DestroySelf() {
    // Removes the creature without a death: no loot, ragdoll or dissolve. OnDestroy takes the
    // health bar along.
    KillTweens();
    if (dissolveTween.IsActive()) dissolveTween.Kill();
    GetWorld().Destroy(&GetGameObject());
}

void Enemy::OnPlayerDefeat(PlayerDefeatedEvent&) {
    SetRunning(false);
    // Ends the walk and the chain of attacks but leaves the creature alive, so it can still be
    // hurt and die.
    if (MoveTween.IsActive()) MoveTween.Kill();
    if (AttackTween.IsActive()) AttackTween.Kill();
}

// ---- effects ---------------------------------------------------------------------

engine::GameObject* Enemy::SpawnEffect(const engine::Template& source, glm::vec3 position) {
    if (!source) return nullptr;
    engine::World& world = GetWorld();
    // The object is put in place before construction ends. A failed build still reaches
    // EndConstruction, which keeps the two calls paired.
    world.BeginConstruction();
    engine::GameObject* object = source.Build(world, nullptr);
    if (object) object->GetTransform().SetPositionAndRotation(position, glm::quat(1.f, 0.f, 0.f, 0.f));
    world.EndConstruction();
    return object;
}

void Enemy::DestroyLater(engine::GameObject* object, float seconds) {
    if (!object) return;
    engine::Handle<engine::GameObject> target(object);
    GetTweens()
        .DelayedCall(seconds,
                     [target] {
                         // The delay is linked to the object being removed, not to this enemy, so
                         // an effect is still cleaned up when the enemy goes first.
                         if (target) target->GetWorld().Destroy(target.Get());
                     })
        .SetLink(object);
}

}  // namespace velmora
