#include "spells/HomingProjectileScript.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace velmora {

namespace {
constexpr float FULL_PULL_DISTANCE = 100.f;  // nearer than this, the pull starts to grow
constexpr float PULL_SCALE = 500.f;
constexpr float MIN_PULL = 0.01f;
}  // namespace

engine::Rigidbody* HomingProjectileScript::Body() {
    if (!body) body = GetGameObject().GetComponent<engine::Rigidbody>();
    return body.Get();
}

void HomingProjectileScript::Update() {
    engine::Rigidbody* rigidbody = Body();
    if (!rigidbody) return;
    float dt = GetTime().DeltaTime();
    glm::vec3 velocity = rigidbody->Velocity();

    engine::GameObject* target = Target.Get();
    engine::Collider* targetCollider = target ? target->GetComponentInParent<engine::Collider>() : nullptr;
    if (targetCollider && targetCollider->Enabled()) {
        glm::vec3 toTarget = target->GetTransform().Position() - GetTransform().Position();
        float distance = glm::length(toTarget);
        LifeTime += dt;
        // Early in the flight and far away the pull is weak; it reaches full
        // strength with time or nearness. The offset itself is not normalised,
        // so the farther the target, the harder the pull.
        float closeness = std::min(1.f, std::max(0.5f * LifeTime, 1.f - distance / FULL_PULL_DISTANCE));
        float k = std::max(MIN_PULL, std::pow(closeness, 4.f) * PULL_SCALE);
        velocity += toTarget * k * dt;
        float speed = glm::length(velocity);
        if (speed > SpeedLimit) velocity = velocity / speed * SpeedLimit;
        rigidbody->SetVelocity(velocity);
        GetTransform().LookAt(GetTransform().Position() + velocity);
        return;
    }
    // No one to follow (gone, or dead with its collider off): straighten out
    // toward full speed and fly on.
    float speed = glm::length(velocity);
    if (speed > 0.f) rigidbody->SetVelocity(velocity + (velocity / speed * SpeedLimit - velocity) * dt);
}

void HomingProjectileScript::Hit() {
    SetEnabled(false);
    if (engine::GameObject* target = Target.Get()) GetWorld().Destroy(target);
}

}  // namespace velmora
