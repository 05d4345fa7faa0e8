/*
 * Steers a missile towards a randomly picked enemy and relaunches it as soon as it hits something,
 * gets too old or leaves the field, so it is always in flight. Touch gathers contacts, and the
 * next FixedUpdate turns them into a hit or a further steering step. Flights are written out only
 * when the context has a trace file.
 */
#include "Missile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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

void Missile::Touch(const engine::Collision& collision) {
    contact = true;
    // The contact alone decides a hit; the names are gathered just for the trace.
    if (!context->Trace) return;
    // The part it met, named with its enemy: "Enemy8", "Enemy8/ArmR", "Terrain".
    engine::Collider* other = collision.GetCollider();
    std::string name = "?";
    if (other) {
        engine::GameObject& part = other->GetGameObject();
        name = part.Name();
        if (engine::Transform* parent = part.GetTransform().Parent())
            name = parent->GetGameObject().Name() + "/" + name;
    }
    // Commas on both sides make this a match of whole names, so "Enemy8" is not taken as present
    // because "Enemy80" is.
    if (("," + partners + ",").find("," + name + ",") == std::string::npos)
        partners += (partners.empty() ? "" : ",") + name;
}

// Callers check that the trace file is set, and call this before Launch, which overwrites the
// target and the launch step.
void Missile::TraceFlight(const char* end, glm::vec3 position) const {
    std::fprintf(context->Trace,
                 "flight missile=%d target=%d launch_step=%ld end_step=%ld steps=%ld end=%s "
                 "distance=%.3f speed=%.2f partners=%s\n",
                 index, target, launchStep, context->Step, context->Step - launchStep, end,
                 glm::length(context->EnemyOrigin(target) - position), glm::length(body->Velocity()),
                 partners.empty() ? "-" : partners.c_str());
}

void Missile::FixedUpdate() {
    bool hit = contact;
    contact = false;
    glm::vec3 position = GetTransform().Position();
    // A hit is tested first, so a missile that hits on its last step is not counted as a timeout.
    if (hit) {
        ++context->Count.MissileHits;
        if (context->Trace) TraceFlight("hit", position);
        Launch();
    } else if (lifeSteps >= LIFE_STEPS || OutOfBounds(position)) {
        ++context->Count.MissileTimeouts;
        if (context->Trace) TraceFlight("timeout", position);
        Launch();
    } else {
        ++lifeSteps;
        float life = static_cast<float>(lifeSteps) * FIXED_STEP;
        // The offset, not its direction: the pull grows with the distance.
        glm::vec3 offset = context->EnemyOrigin(target) - position;
        float distance = glm::length(offset);
        // The pull strengthens with age and nearness: after 1 s at distance 40, a is max(0.5, 0.6)
        // = 0.6. From 2 s on, a is 1 at any distance.
        float a = std::min(1.f, std::max(0.5f * life, 1.f - distance / 100.f));
        // The fourth power keeps the pull weak until a nears 1: 0.6 gives k = 64.8. The floor
        // holds k at 5 or more, the cap on a at 500 or less.
        float k = 500.f * std::max(0.01f, a * a * a * a);
        glm::vec3 velocity = body->Velocity() + offset * (k * FIXED_STEP);
        float speed = glm::length(velocity);
        // Shortens the velocity to the limit without changing its direction.
        if (speed > MAX_SPEED) velocity *= MAX_SPEED / speed;
        body->SetVelocity(velocity);
    }
    partners.clear();  // a new step's contacts come next
}

void Missile::Launch() {
    PeakRandom& random = context->MissileStream;
    target = random.Pick(ENEMIES);
    glm::dvec3 d(random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1));
    double length = glm::length(d);
    // A draw too short to normalise sends the missile straight up.
    glm::dvec3 direction = length < 1e-6 ? glm::dvec3(0, 1, 0) : d / length;
    GetTransform().SetPosition(LAUNCH_POINT);
    body->SetVelocity(glm::vec3(direction * static_cast<double>(LAUNCH_SPEED)));
    body->SetAngularVelocity(glm::vec3(0.f));
    lifeSteps = 0;
    launchStep = context->Step;
}

}  // namespace velmora::peak
