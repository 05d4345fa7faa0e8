/*
 * Puts a fixed load of ray and overlap queries on the physics world each frame and adds the
 * results to the shared counters. Each call takes 10 * 2 + 5 = 25 numbers from QueryStream, hit or
 * miss, so the sequence stays the same from run to run.
 */
#include "Probe.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace velmora::peak {

void Probe::LateUpdate() {
    engine::PhysicsWorld& physics = GetWorld().GetPhysics();
    PeakRandom& random = context->QueryStream;
    Counters& count = context->Count;

    const uint32_t rayMask = engine::Layers::Bit(TERRAIN_LAYER) | engine::Layers::Bit(CREATURE_LAYER);
    for (int r = 0; r < RAYS; ++r) {
        // Two declarators, so x is drawn before z; as arguments of one call their order would be
        // unspecified.
        double x = random.Uniform(-SPREAD, SPREAD), z = random.Uniform(-SPREAD, SPREAD);
        glm::vec3 target(static_cast<float>(x), static_cast<float>(Height(x, z)), static_cast<float>(z));
        glm::vec3 ray = (target - TOWER) * RAY_REACH;
        engine::RaycastHit hit;
        if (!physics.Raycast(TOWER, ray, glm::length(ray), rayMask, hit)) continue;
        ++count.RayHits;
        if (engine::Collider* c = hit.GetCollider(); c && c->GetGameObject().Layer() == CREATURE_LAYER)
            ++count.RayCreature;
    }

    const uint32_t nearMask = engine::Layers::Bit(CREATURE_LAYER);
    for (int q = 0; q < OVERLAP_QUERIES; ++q) {
        int enemy = random.Pick(ENEMIES);
        auto found = physics.OverlapSphere(context->EnemyOrigin(enemy), NEAR_RADIUS, nearMask);
        // The cap applies to each query's count, not to the search itself.
        count.Overlaps += std::min<long>(OVERLAP_LIMIT, static_cast<long>(found.size()));
    }
}

}  // namespace velmora::peak
