/*
 * Carries a loot piece through one trip from pool to counter, as timed steps that each start the
 * next. The wait on the ground ends by starting the flight, and the end of the flight's sequence
 * deactivates and recycles the piece. The steps share CurrentSequence, so each kills what is still
 * running before it stores its own. Derived classes supply the speed, anchor and reward through
 * virtual hooks.
 */
#include "loot/LootPickup.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/util/Random.h"
#include "loot/LootTweens.h"
#include "profile/PlayerService.h"

namespace velmora {

void LootPickup::Inject(engine::Container& container) {
    _playerService = &container.Resolve<PlayerService>();
}

engine::Rigidbody* LootPickup::Body() const {
    return GetGameObject().GetComponent<engine::Rigidbody>();
}

engine::AudioSource* LootPickup::Source() const {
    return GetGameObject().GetComponent<engine::AudioSource>();
}

void LootPickup::PlayWithRandomPitch(const engine::AudioClipPtr& clip, float volume) {
    engine::AudioSource* source = Source();
    if (!source || !clip) return;
    source->Pitch = GetRandom().Range(MIN_PITCH, MAX_PITCH);
    source->PlayOneShot(clip, volume);
}

void LootPickup::Launch() {
    engine::Random& random = GetRandom();
    float rx = random.Range(-1.f, 1.f);
    float rz = random.Range(-1.f, 1.f);
    glm::vec3 side(rx, 0.f, rz);
    // A draw of exactly (0, 0) has no direction: the piece then goes straight up.
    side = glm::length(side) > 0.f ? glm::normalize(side) : glm::vec3(0.f);
    // Strength scales only the upward part, since the product binds before the sum: a draw of 0.5
    // halves UpwardSpeed() while the sideways speed stays at 2.
    float strength = random.Range(0.5f, 1.f);
    if (engine::Rigidbody* body = Body())
        body->SetVelocity(side * SIDE_SPEED + glm::vec3(0.f, UpwardSpeed(), 0.f) * strength);
    OnLaunched();

    if (CurrentSequence.IsActive()) CurrentSequence.Kill();
    engine::Handle<LootPickup> self(this);
    CurrentSequence = GetTweens().CreateSequence();
    CurrentSequence.AppendInterval(GROUND_SECONDS);
    CurrentSequence.AppendCallback([self] {
        if (self) self->SendToCounter();
    });
    CurrentSequence.SetLink(this);

    PlayWithRandomPitch(LaunchClip, LAUNCH_VOLUME);
}

void LootPickup::SendToCounter() {
    engine::Transform& transform = GetTransform();
    // Remembered before the reparenting below, so that Recycle can hand the piece back.
    OriginalParent = transform.Parent() ? &transform.Parent()->GetGameObject() : nullptr;
    // The flight ends at local zero, which is the anchor's own origin once the piece is its child;
    // without an anchor it is the origin of the parent the piece already has.
    if (engine::GameObject* anchor = Anchor().Get()) transform.SetParent(&anchor->GetTransform(), true);
    // Gravity must be off during the flight, or it would pull against the position the tween
    // writes.
    if (engine::Rigidbody* body = Body()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    if (CurrentSequence.IsActive()) CurrentSequence.Kill();

    engine::Handle<LootPickup> self(this);
    engine::TweenManager& tweens = GetTweens();
    CurrentSequence = tweens.CreateSequence();
    CurrentSequence.Append(LootTweens::MoveLocalTo(tweens, GetGameObject(), glm::vec3(0.f), FLIGHT_SECONDS,
                                                   engine::Ease::InCubic));
    CurrentSequence.AppendCallback([self] {
        if (!self) return;
        if (engine::Rigidbody* body = self->Body()) body->SetVelocity(glm::vec3(0.f));
        self->OnArrived();
        self->PlayWithRandomPitch(self->BounceClip, ARRIVAL_VOLUME);
    });
    CurrentSequence.AppendInterval(VANISH_SECONDS);
    CurrentSequence.OnComplete([self] {
        if (self) self->Deactivate();
    });
    CurrentSequence.SetLink(this);
}

void LootPickup::RewardPlayer() {
    if (ReceivedReward) return;
    // Set before Credit, so a call made from within it cannot credit twice; Recycle clears the
    // flag for the next use.
    ReceivedReward = true;
    Credit();
}

void LootPickup::Recycle() {
    if (engine::GameObject* parent = OriginalParent.Get())
        GetTransform().SetParent(&parent->GetTransform(), true);
    OriginalParent.Reset();
    if (engine::Rigidbody* body = Body()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    IsAvailableForPool = true;
    ReceivedReward = false;
    OnRecycled();
}

void LootPickup::Deactivate() {
    // Killed first, or a pending step could still send the pooled piece off to its counter.
    if (CurrentSequence.IsActive()) CurrentSequence.Kill();
    GetGameObject().SetActive(false);
    Recycle();
}

void LootPickup::Activate() {
    GetGameObject().SetActive(true);
    IsAvailableForPool = false;
    if (engine::Rigidbody* body = Body()) body->SetUseGravity(true);
}

}  // namespace velmora
