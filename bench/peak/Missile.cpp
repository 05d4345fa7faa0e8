#include "Missile.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace velmora::peak {

void Missile::Awake() {
    body = GetGameObject().GetComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    Launch();  // every missile flies from the start
}

bool Missile::OutOfBounds(glm::vec3 p) {
    return std::abs(p.x) > 100.f || std::abs(p.z) > 100.f || p.y < -20.f || p.y > 200.f;
}

void Missile::FixedUpdate() {
    bool hit = contact;
    contact = false;
    glm::vec3 position = GetTransform().Position();
    if (hit) {
        ++context->Count.MissileHits;
        Launch();
    } else if (lifeSteps >= LIFE_STEPS || OutOfBounds(position)) {
        ++context->Count.MissileTimeouts;
        Launch();
    } else {
        ++lifeSteps;
        float life = static_cast<float>(lifeSteps) * FIXED_STEP;
        // The offset, not its direction: the pull grows with the distance.
        glm::vec3 offset = context->EnemyOrigin(target) - position;
        float distance = glm::length(offset);
        float a = std::min(1.f, std::max(0.5f * life, 1.f - distance / 100.f));
        float k = 500.f * std::max(0.01f, a * a * a * a);
        glm::vec3 velocity = body->Velocity() + offset * (k * FIXED_STEP);
        float speed = glm::length(velocity);
        if (speed > MAX_SPEED) velocity *= MAX_SPEED / speed;
        body->SetVelocity(velocity);
    }
}

void Missile::Launch() {
    PeakRandom& random = context->MissileStream;
    target = random.Pick(ENEMIES);
    glm::dvec3 d(random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1));
    double length = glm::length(d);
    glm::dvec3 direction = length < 1e-6 ? glm::dvec3(0, 1, 0) : d / length;
    GetTransform().SetPosition(LAUNCH_POINT);
    body->SetVelocity(glm::vec3(direction * static_cast<double>(LAUNCH_SPEED)));
    body->SetAngularVelocity(glm::vec3(0.f));
    lifeSteps = 0;
}

}  // namespace velmora::peak
