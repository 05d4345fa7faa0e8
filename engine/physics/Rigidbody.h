#pragma once
// A simulated body. It gathers the colliders on its object and its descendants
// (those under a nearer Rigidbody belong to that one) into one shape; its
// centre of mass is the object's origin. Dynamic bodies are moved by the
// simulation, which writes their pose back to the transform after each step;
// writing the transform teleports them. Kinematic bodies follow their
// transform (a teleport) or MovePosition/MoveRotation (a motion that pushes
// what it meets). Angular values are in radians.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // continuous, mass-dependent: accumulates until the next step
    Acceleration,    // continuous, ignores the mass
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, ignores the mass
};

// Axes the simulation may not move or turn the body along (world axes).
namespace RigidbodyConstraints {
constexpr uint32_t None = 0;
constexpr uint32_t FreezePositionX = 1u << 1;
constexpr uint32_t FreezePositionY = 1u << 2;
constexpr uint32_t FreezePositionZ = 1u << 3;
constexpr uint32_t FreezeRotationX = 1u << 4;
constexpr uint32_t FreezeRotationY = 1u << 5;
constexpr uint32_t FreezeRotationZ = 1u << 6;
constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass; }
    // At least 1e-4.
    void SetMass(float value);
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 value);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    // Either way the body starts at rest.
    void SetIsKinematic(bool value);
    // Linear and angular damping per second: v *= 1 / (1 + drag * dt) each step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    uint32_t Constraints() const { return constraints; }
    void SetConstraints(uint32_t value);
    // Continuous collision keeps a fast body from passing through a thin
    // collider within one step. By default a dynamic body sweeps a sphere that
    // fits inside its shape whenever a step moves it further than that
    // sphere's radius. Set explicitly, it sweeps a sphere of
    // `sweptSphereFraction` times its shape's bounding radius whenever a step
    // moves it further than `motionThreshold` (0: on every step that moves it).
    void SetContinuousCollision(float motionThreshold, float sweptSphereFraction);
    void SetAutomaticContinuousCollision();

    // The pose of the body in the simulation (the transform's, between steps).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Kinematic bodies move there during the next step (pushing dynamic bodies
    // on the way) and their transform follows after it; dynamic ones are placed.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    // Forces act on the centre of mass; a kinematic body or one outside the
    // simulation ignores them (the instant modes still change a body's velocity
    // while it waits to enter the simulation).
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // A blast at `position`: pushes along the line from (position - (0,
    // upwardsModifier, 0)) to the centre of mass, with the force falling
    // linearly from `force` at the centre to 0 at `radius`; nothing beyond the
    // radius. A radius of 0 pushes with the full force at any distance.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    // A sleeping body stays still, costs nothing, and wakes when touched,
    // pushed or moved.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    detail::BodyState* state = nullptr;  // while registered with the physics world
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool destroying = false;
    uint32_t constraints = RigidbodyConstraints::None;
    bool explicitCcd = false;
    float ccdMotionThreshold = 0.f;
    float ccdSweptSphereFraction = 0.f;
    glm::vec3 velocity{0.f};  // kept while the body is outside the simulation
    glm::vec3 angularVelocity{0.f};
};

}  // namespace engine
