/*
 * Drives a dropped chest from landing to removal. Start() subscribes to the stage's defeat, finds
 * the ground, starts the hop and then announces the chest on the event bus. If the defeat event
 * arrives while the chest still exists, the hop is stopped and a shrink with a shake takes over,
 * ending in the object's destruction. The subscription is taken back in OnDestroy().
 */
#include "loot/DropChest.h"

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "loot/LootTweens.h"

namespace velmora {

namespace {

// The same strength applies to all three axes. The handle guards both callbacks, and the link ties
// the tween to the target.
engine::Tween ShakeRotation(engine::TweenManager& tweens, engine::GameObject& target, float seconds,
                            float strength) {
    engine::Handle<engine::GameObject> ref(&target);
    return tweens
        .Shake([ref] { return ref ? ref->GetTransform().LocalEulerAngles() : glm::vec3(0.f); },
               [ref](glm::vec3 degrees) {
                   if (ref) ref->GetTransform().SetLocalEulerAngles(degrees);
               },
               seconds, glm::vec3(strength), 10, 90.f, false, true)
        .SetLink(&target);
}

}  // namespace

void DropChest::Inject(engine::Container& container) {
    _eventBus = &container.Resolve<GameEventBus>();
}

void DropChest::Awake() {
    engine::GameObject* terrain = GetWorld().Find(TERRAIN_OBJECT);
    engine::Collider* ground = terrain ? terrain->GetComponent<engine::Collider>() : nullptr;
    terrainColl = ground;
    if (!ground) return;
    // Contacts are ignored pair by pair, for every collider of the chest, so that only the hop
    // decides its height.
    for (engine::Collider* own : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        GetWorld().GetPhysics().IgnoreCollision(*own, *ground, true);
}

void DropChest::Start() {
    if (_eventBus) {
        _eventBus->On(this, &DropChest::OnStageDefeated);
        subscribed = true;
    }
    engine::Transform& transform = GetTransform();
    transform.SetEulerAngles({0.f, static_cast<float>(GetRandom().Range(MIN_TURN, MAX_TURN)), 0.f});
    if (engine::GameObject* idle = IdleParticle.Get()) idle->SetActive(true);

    glm::vec3 position = transform.Position();
    float ground = 0.f;
    engine::RaycastHit hit;
    // Looks straight down from 15 above the chest and accepts only the terrain layer. With ground
    // at 1.2 the chest comes to rest at 1.7; with no hit the ground counts as 0.
    if (GetWorld().GetPhysics().Raycast(position + glm::vec3(0.f, PROBE_HEIGHT, 0.f), {0.f, -1.f, 0.f},
                                        engine::PhysicsWorld::INFINITE_DISTANCE,
                                        engine::Layers::Bit(engine::Layers::Terrain), hit))
        ground = hit.Point.y;

    engine::TweenManager& tweens = GetTweens();
    engine::Handle<engine::GameObject> self(&GetGameObject());
    hopSequence = tweens.CreateSequence();
    hopSequence.Append(tweens
                           .Jump([self] { return self ? self->GetTransform().Position() : glm::vec3(0.f); },
                                 [self](glm::vec3 p) {
                                     if (self) self->GetTransform().SetPosition(p);
                                 },
                                 {position.x, ground + REST_HEIGHT, position.z}, HOP_POWER, 1, HOP_SECONDS)
                           .SetEase(engine::Ease::Linear)
                           .SetLink(&GetGameObject()));
    // The shake runs from 0.2 to 0.7 s and so outlasts the 0.5 s hop by 0.2 s.
    hopSequence.Insert(HOP_SHAKE_DELAY,
                       ShakeRotation(tweens, GetGameObject(), HOP_SECONDS, HOP_SHAKE_STRENGTH));
    hopSequence.SetLink(&GetGameObject());

    if (engine::GameObject* idle = IdleParticle.Get())
        if (auto* effect = idle->GetComponent<engine::ParticleSystem>()) effect->Stop(true);

    // Raised last, so listeners get a chest that is already subscribed and hopping.
    if (_eventBus) {
        ChestGainedEvent gained;
        gained.Chest = this;
        _eventBus->Trigger(gained);
    }
}

void DropChest::OnStageDefeated(StageDefeatedEvent&) {
    // A repeated event must not start a second shrink and a second destroy.
    if (vanishing) return;
    vanishing = true;
    // The hop would go on writing the pose the vanish shakes.
    if (hopSequence.IsActive()) hopSequence.Kill();
    engine::TweenManager& tweens = GetTweens();
    LootTweens::ScaleTo(tweens, GetGameObject(), glm::vec3(0.f), VANISH_SECONDS, engine::DEFAULT_EASE);
    engine::Handle<engine::GameObject> self(&GetGameObject());
    // The destroy hangs on the shake, which lasts as long as the shrink, so the chest has reached
    // zero size by then.
    ShakeRotation(tweens, GetGameObject(), VANISH_SECONDS, VANISH_SHAKE_STRENGTH).OnComplete([self] {
        if (self) self->GetWorld().Destroy(self.Get());
    });
}

void DropChest::OnDestroy() {
    // The flag covers a chest destroyed before Start() subscribed it.
    if (subscribed && _eventBus) _eventBus->Off(this, &DropChest::OnStageDefeated);
}

}  // namespace velmora
