/*
 * Drives a bolt between falling and waiting, one fixed step at a time. The contact callbacks only
 * raise a flag, and the next FixedUpdate acts on it, counts the outcome in the shared context and
 * stops the bolt. While it waits, the same method counts the timer down and then drops it again.
 */
#include "Bolt.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace velmora::peak {

void Bolt::Awake() {
    body = GetGameObject().GetComponent<engine::Rigidbody>();
    collider = GetGameObject().GetComponent<engine::Collider>();
    // Waits for its first fall, out of the way like a stopped bolt.
    body->SetUseGravity(false);
    collider->SetEnabled(false);
}

void Bolt::FixedUpdate() {
    // Cleared in either state, so a stale contact cannot end the next fall.
    bool hit = touched;
    touched = false;
    if (falling) {
        if (hit) {
            ++context->Count.BoltHits;
            Stop();
        } else if (GetTransform().Position().y < LOST_BELOW) {
            ++context->Count.BoltLost;
            Stop();
        }
    } else if (--timer <= 0) {
        Spawn();
    }
}

// Velocities are zeroed because a body without gravity would otherwise keep drifting.
void Bolt::Stop() {
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
    body->SetUseGravity(false);
    collider->SetEnabled(false);  // no contacts, and queries do not see it
    timer = WAIT_STEPS;
    falling = false;
}

void Bolt::Spawn() {
    auto x = static_cast<float>(context->BoltStream.Uniform(-SPREAD, SPREAD));
    auto z = static_cast<float>(context->BoltStream.Uniform(-SPREAD, SPREAD));
    GetTransform().SetPosition({x, SPAWN_HEIGHT, z});
    body->SetVelocity({0.f, -SPEED, 0.f});
    body->SetUseGravity(true);
    collider->SetEnabled(true);
    falling = true;
}

}  // namespace velmora::peak
