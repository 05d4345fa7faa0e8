/*
 * Reacts to damage events by reading the profile's Hp: above 0 the crystal mesh shakes, at 0 or
 * below Shatter runs. Shatter swaps the meshes and then plays one sequence, with callbacks that
 * slow time, free the loose pieces, hurt what stands near and at last raise PlayerDefeatedEvent.
 * The Destroyed flag is shared by this path and makes it one-way. Inject must come before Start,
 * which subscribes only when it has a bus.
 */
#include "crystal/CrystalController.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GameEventBus.h"
#include "core/IDamageable.h"
#include "core/IGameFlow.h"
#include "core/events/PlayerDamagedEvent.h"
#include "core/events/PlayerDefeatedEvent.h"
#include "crystal/CrystalIdleRotation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
// Physics step at time scale 1, in seconds. It is multiplied by the scale, so 0.2 gives a step of
// 0.004 and slow motion keeps its physics detail.
constexpr float PHYSICS_STEP = 0.02f;
}  // namespace

void CrystalController::Inject(engine::Container& container) {
    _playerService = &container.Resolve<PlayerService>();
    _eventBus = &container.Resolve<GameEventBus>();
}

void CrystalController::Start() {
    if (_eventBus && !subscribed) {
        _eventBus->On(this, &CrystalController::OnDamageTaken);
        subscribed = true;
    }
}

void CrystalController::OnDestroy() {
    if (_eventBus && subscribed) _eventBus->Off(this, &CrystalController::OnDamageTaken);
    subscribed = false;
}

void CrystalController::OnDamageTaken(PlayerDamagedEvent&) {
    // Further damage events during the sequence stop here. Without this, each would call Shatter
    // again, which kills the running sequence and starts it over, putting off the defeat event.
    if (Destroyed) return;
    if (_playerService && _playerService->Hp <= 0.f) {
        Destroyed = true;
        Shatter();
        return;
    }
    TakeDamage(SHAKE_INTENSITY);
}

void CrystalController::TakeDamage(float intensity) {
    // The running shake is completed before the next one starts, so two shakes never move the mesh
    // at once.
    if (DamageTween.IsActive()) DamageTween.Complete();
    if (!CrystalMesh) return;
    engine::Transform* mesh = &CrystalMesh->GetTransform();
    DamageTween = GetTweens()
                      .Shake([mesh] { return mesh->LocalPosition(); },
                             [mesh](glm::vec3 p) { mesh->SetLocalPosition(p); }, SHAKE_SECONDS,
                             glm::vec3(intensity), 10, 90.f, false, true)
                      .SetLink(CrystalMesh.Get());
}

void CrystalController::SetTimeScale(float timeScale, float duration, float from) {
    // The flow, when there is one, owns the time scale; the code below must not run beside it, or
    // both would write the same value.
    if (IGameFlow* flow = IGameFlow::From(GameController)) {
        flow->ChangeTimeScale(timeScale, duration, from);
        return;
    }
    // No flow in this scene: the same change, done here.
    engine::Time& time = GetTime();
    if (timeTween.IsActive()) timeTween.Kill();
    if (duration <= 0.f) {
        time.SetTimeScale(timeScale);
        time.SetFixedDeltaTime(PHYSICS_STEP * timeScale);
        return;
    }
    // A negative `from` means starting at the present scale. The first call in Shatter passes -1,
    // but with a duration of 0 it has already returned above.
    float start = from >= 0.f ? from : time.TimeScale();
    timeTween = GetTweens()
                    .Float(start, timeScale, duration,
                           [&time](float value) {
                               time.SetTimeScale(value);
                               time.SetFixedDeltaTime(PHYSICS_STEP * value);
                           })
                    .SetEase(engine::Ease::InCubic)
                    .SetUpdate(true)
                    .SetLink(&GetGameObject());
}

void CrystalController::Release(const std::vector<engine::Handle<engine::GameObject>>& bodies) {
    for (auto& object : bodies) {
        if (!object) continue;
        if (auto* body = object->GetComponent<engine::Rigidbody>()) {
            // The constraints hold a piece in place, so gravity alone would not make it fall; both
            // have to change.
            body->SetConstraints(engine::RigidbodyConstraints::None);
            body->SetUseGravity(true);
        }
    }
}

void CrystalController::Blast() {
    glm::vec3 center =
        ParticleExplosion ? ParticleExplosion->GetTransform().Position() : GetTransform().Position();
    // Twice the player's maximum health: a MaxHp of 100 deals 200. Without a profile the damage is
    // 0.
    float damage = (_playerService ? _playerService->MaxHp : 0.f) * 2.f;
    // Targets are gathered first and struck afterwards, because a blow can switch colliders or
    // remove objects while the overlap result is being walked. The handles let the second loop
    // skip a target that has gone in the meantime.
    std::vector<engine::Handle<engine::Component>> struck;
    for (engine::Collider* collider : GetWorld().GetPhysics().OverlapSphere(center, BLAST_RADIUS))
        if (auto* target = collider->GetGameObject().GetComponent<IDamageable>())
            struck.emplace_back(dynamic_cast<engine::Component*>(target));
    // IDamageable is not what the handle stores, so the component is cast across to it again; an
    // empty handle gives null and is passed over.
    for (auto& target : struck)
        if (auto* damageable = dynamic_cast<IDamageable*>(target.Get()))
            damageable->TakeDamage(damage, BLAST_RAGDOLL_FORCE, center);
}

void CrystalController::Shatter() {
    if (CrystalMesh)
        if (auto* renderer = CrystalMesh->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    if (ShatteredCrystalMesh) ShatteredCrystalMesh->SetActive(true);
    if (ParticleShatter) ParticleShatter->GetGameObject().SetActive(true);
    // The animator is only frozen here and is switched off a second later, just before the small
    // crystals are released to physics.
    if (SmallCrystalAnimator) SmallCrystalAnimator->Speed = 0.f;

    // The callbacks hold a handle, not `this`, and do nothing once the component is gone.
    engine::Handle<CrystalController> self(this);
    if (shatterSequence.IsActive()) shatterSequence.Kill();
    shatterSequence = GetTweens().CreateSequence();
    shatterSequence.AppendCallback([self] {
        if (self) self->SetTimeScale(1.f, 0.f, -1.f);
    });
    // In sequence time the small crystals drop at 1 second, the blast comes at 1.15 and the defeat
    // event at 1.65.
    shatterSequence.AppendInterval(1.f);
    shatterSequence.AppendCallback([self] {
        if (!self) return;
        self->SetTimeScale(0.2f, 0.1f, 0.5f);
        if (self->SmallCrystalAnimator) self->SmallCrystalAnimator->SetEnabled(false);
        Release(self->SmallCrystals);
    });
    shatterSequence.AppendInterval(0.15f);
    // The blast begins with the collider's growth and ends the stage when it has grown.
    shatterSequence.AppendCallback([self] {
        if (!self) return;
        self->SetTimeScale(0.1f, 0.1f, 0.2f);
        if (self->ParticleExplosion) self->ParticleExplosion->GetGameObject().SetActive(true);
        if (self->CrystalMesh)
            if (auto* rotation = self->CrystalMesh->GetComponent<CrystalIdleRotation>())
                rotation->SetEnabled(false);
        self->Blast();
        Release(self->Shards);
    });
    // Without a collider to grow, an interval of the same half second keeps the defeat event at
    // the same moment.
    if (ExplosionCollider) {
        engine::Transform* blast = &ExplosionCollider->GetTransform();
        shatterSequence.Append(GetTweens()
                                   .To<glm::vec3>([blast] { return blast->LocalScale(); },
                                                  [blast](glm::vec3 s) { blast->SetLocalScale(s); },
                                                  glm::vec3(0.75f), 0.5f)
                                   .SetEase(engine::Ease::OutCubic)
                                   .SetLink(ExplosionCollider.Get()));
    } else {
        shatterSequence.AppendInterval(0.5f);
    }
    shatterSequence.AppendCallback([self] {
        if (!self) return;
        // The grown collider is shrunk to nothing before the event, so listeners find the blast
        // over.
        if (self->ExplosionCollider) self->ExplosionCollider->GetTransform().SetLocalScale(glm::vec3(0.f));
        if (self->_eventBus) self->_eventBus->Trigger(PlayerDefeatedEvent{});
    });
    shatterSequence.SetLink(&GetGameObject());
}

}  // namespace velmora
