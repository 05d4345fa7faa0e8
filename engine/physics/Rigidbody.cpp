/*
 * Keeps a body's settings in its own fields and mirrors them into a Bullet body while `state` is
 * set. Most setters store the field first and then have ApplyBodySettings carry it over, so they
 * also work before registration. Velocities live in one place at a time: the fields while `state`
 * is null, the Bullet body afterwards. OnEnable and OnDisable hand the body to the physics world
 * and take it out again.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

namespace {

// Gives 0 for a frozen axis and 1 for a free one, to multiply into a vector. With FreezePositionY
// the factor is (1, 0, 1), so a velocity of (3, 5, 2) becomes (3, 0, 2).
glm::vec3 LinearFactor(uint32_t k) {
    using namespace RigidbodyConstraints;
    return {k & FreezePositionX ? 0.f : 1.f, k & FreezePositionY ? 0.f : 1.f,
            k & FreezePositionZ ? 0.f : 1.f};
}

glm::vec3 AngularFactor(uint32_t k) {
    using namespace RigidbodyConstraints;
    return {k & FreezeRotationX ? 0.f : 1.f, k & FreezeRotationY ? 0.f : 1.f,
            k & FreezeRotationZ ? 0.f : 1.f};
}

}  // namespace

Rigidbody::~Rigidbody() {
    // The world is reached only while the body is still registered.
    if (state) GetWorld().GetPhysics().impl->RemoveBody(*this);
}

void Rigidbody::SetMass(float value) {
    // The floor keeps the division by mass in AddForce finite.
    mass = std::max(value, 1e-4f);
    if (state) GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
}

glm::vec3 Rigidbody::Velocity() const {
    return state ? ToGlm(state->Body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(glm::vec3 value) {
    // Bullet moves a body by its velocity as set; frozen axes must not carry any.
    value *= LinearFactor(constraints);
    if (!state) {
        velocity = value;
        return;
    }
    state->Body->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so a new velocity has to wake it; setting zero lets it
    // sleep on.
    if (!isKinematic && value != glm::vec3(0.f)) state->Body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return state ? ToGlm(state->Body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
    value *= AngularFactor(constraints);
    if (!state) {
        angularVelocity = value;
        return;
    }
    state->Body->setAngularVelocity(ToBt(value));
    if (!isKinematic && value != glm::vec3(0.f)) state->Body->activate(true);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (!state) return;
    GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
    // A body asleep in mid-air would otherwise hang there after gravity is switched on.
    if (!isKinematic) state->Body->activate(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    velocity = angularVelocity = glm::vec3(0.f);
    if (!state) return;
    btRigidBody& body = *state->Body;
    GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one; making them equal avoids a false burst of speed.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // A target queued under the old mode must not move the body under the new one.
    state->HasMovePosition = state->HasMoveRotation = false;
    if (!value) body.activate(true);
}

void Rigidbody::SetDrag(float value) {
    // Negative input becomes 0, since negative damping would speed the body up.
    drag = std::max(0.f, value);
}
void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(0.f, value);
}

void Rigidbody::SetConstraints(uint32_t value) {
    // Bits outside the six axis flags are dropped. The new mask must be stored before the two
    // calls below: they read the current velocities and write them back through it, which strips
    // motion along newly frozen axes.
    constraints = value & RigidbodyConstraints::FreezeAll;
    SetVelocity(Velocity());
    SetAngularVelocity(AngularVelocity());
    if (state) GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
}

void Rigidbody::SetContinuousCollision(float motionThreshold, float sweptSphereFraction) {
    explicitCcd = true;
    ccdMotionThreshold = std::max(0.f, motionThreshold);
    ccdSweptSphereFraction = std::max(0.f, sweptSphereFraction);
    if (state) GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
}

void Rigidbody::SetAutomaticContinuousCollision() {
    // The explicit threshold and fraction stay stored; only the flag that selects them changes.
    explicitCcd = false;
    if (state) GetWorld().GetPhysics().impl->ApplyBodySettings(*state);
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}
glm::quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::MovePosition(glm::vec3 position) {
    // Without a body in the world there is no step to carry out the move, so the transform is
    // placed at once. Otherwise the target waits in `state`, and a later call before it is used
    // replaces it.
    if (!state || !state->InWorld) {
        GetTransform().SetPosition(position);
        return;
    }
    state->HasMovePosition = true;
    state->MovePosition = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!state || !state->InWorld) {
        GetTransform().SetRotation(rotation);
        return;
    }
    state->HasMoveRotation = true;
    state->MoveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // Before registration only the instant modes count, as no step exists to accumulate the others
    // over. An impulse of 10 on a mass of 2 adds 5 to the stored velocity.
    if (!state) {
        if (mode == ForceMode::Impulse) velocity += force / mass * LinearFactor(constraints);
        if (mode == ForceMode::VelocityChange) velocity += force * LinearFactor(constraints);
        return;
    }
    btRigidBody& body = *state->Body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass, so multiplying first cancels it out.
            body.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses Bullet's linear factor, so frozen axes are masked by
            // hand.
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
    if (force != glm::vec3(0.f)) body.activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic || !state) return;
    btRigidBody& body = *state->Body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Turning an angular acceleration into a torque would need the inertia, so one fixed
            // step's worth of spin is added directly: 5 rad/s² with a 0.02 s step adds 0.1 rad/s.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(torque * GetTime().FixedDeltaTime()) * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
    if (torque != glm::vec3(0.f)) body.activate(true);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    if (isKinematic || !state) return;
    btRigidBody& body = *state->Body;
    // Bullet expects the lever arm from the centre of mass, in world axes, not a world point.
    btVector3 arm = ToBt(position - GetTransform().Position());
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(ToBt(force * mass), arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the resulting spin still depends on the
            // inertia.
            body.applyImpulse(ToBt(force * mass), arm);
            break;
    }
    if (force != glm::vec3(0.f)) body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    glm::vec3 centre = GetTransform().Position();
    // Range and falloff use the true blast position; the lowered one only tilts the push. With
    // force 100, radius 10 and distance 4 the falloff is 0.6, giving 60.
    float distance = glm::length(centre - position);
    if (radius > 0.f && distance > radius) return;
    glm::vec3 direction = centre - (position - glm::vec3(0.f, upwardsModifier, 0.f));
    float length = glm::length(direction);
    // A body right at the lowered point has no direction to normalise, so it is pushed straight
    // up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.f, 1.f, 0.f);
    float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    AddForce(direction * force * falloff, mode);
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    glm::vec3 arm = worldPoint - GetTransform().Position();
    // The spin adds its cross product with the arm: (0, 2, 0) rad/s at arm (3, 0, 0) contributes
    // (0, 0, -6).
    return Velocity() + glm::cross(AngularVelocity(), arm);
}

void Rigidbody::Sleep() {
    if (!state || isKinematic) return;
    // Clearing both velocities first keeps the body from resuming its old motion when it wakes.
    state->Body->setLinearVelocity(btVector3(0, 0, 0));
    state->Body->setAngularVelocity(btVector3(0, 0, 0));
    state->Body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state && !isKinematic) state->Body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and those outside the world never count as sleeping.
    return state && state->InWorld && !isKinematic && !state->Body->isActive();
}

void Rigidbody::OnEnable() {
    GetWorld().GetPhysics().impl->AddBody(*this);
}
void Rigidbody::OnDisable() {
    GetWorld().GetPhysics().impl->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    // Set before the call so that code reached from it can already see the flag.
    destroying = true;
    GetWorld().GetPhysics().impl->BodyDestroying(*this);
}

}  // namespace engine
