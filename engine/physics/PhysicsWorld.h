#pragma once
// Rigid-body physics of one world (Bullet underneath), reached as
// world.GetPhysics().
//
// Each fixed step: transforms written by game code since the last step are
// pushed into the simulation (static colliders, kinematic bodies, teleported
// dynamic bodies), the simulation advances by exactly the step given, dynamic
// bodies' poses are written back to their transforms, and then the collision
// and trigger callbacks of the step are delivered. Queries push pending
// transform writes first, so they see the scene as it stands.
//
// Callback rules (Unity's): a pair reports only when at least one side has a
// Rigidbody (kinematic counts); collisions between two solid colliders, trigger
// callbacks when either is a trigger. Each side's callbacks go to every active
// and enabled component of its collider's object and, when its body sits on
// an ancestor, of the body's object. A collider that leaves the simulation
// (disabled, deactivated, destroyed) ends its contacts without an exit call.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld {
public:
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~Layers::Bit(Layers::IgnoreRaycast);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` seconds (one simulation step, whatever its length).
    void Step(float dt);

    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);

    // The layer collision matrix: colliders on layers a and b pass through each
    // other (and report nothing) while ignored. All pairs collide at first.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // One pair of colliders; kept until either is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // The nearest collider on `layerMask` along the ray (direction need not be
    // unit length; a zero one hits nothing). Triggers only with queryTriggers.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, bool queryTriggers = false);
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = INFINITE_DISTANCE,
                 uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, bool queryTriggers = false);
    // Every collider along the ray, once each, nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                       float maxDistance = INFINITE_DISTANCE,
                                       uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                       bool queryTriggers = false);
    // A sphere of `radius` swept along the ray: the first collider it touches
    // (not those it overlaps at the start).
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                    uint32_t layerMask, RaycastHit& hit, bool queryTriggers = false);
    // The colliders on `layerMask` that touch or lie inside the sphere, once each.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask = Layers::ALL,
                                         bool queryTriggers = false);

    // Pushes pending transform writes and registrations into the simulation
    // now (steps and queries do it themselves).
    void SyncTransforms();

    // Bodies and colliders currently in the simulation (for tests).
    int SimulatedBodyCount() const;
    int SimulatedColliderCount() const;

    // The implementation, for engine/physics only (PhysicsInternal.h).
    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    World& world;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
