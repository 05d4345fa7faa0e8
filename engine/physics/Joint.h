#pragma once
// Base of the joints that tie the Rigidbody on this object to ConnectedBody
// (or to the world when there is none). The joint connects while both bodies
// are in the simulation; the relative pose of the two bodies the first time it
// connects is the pose it holds (the ragdoll's bind pose). Anchor and Axis are
// read when it connects: call Reconnect after changing them.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointState;
struct JointBuild;
}  // namespace detail

class Joint : public Component {
public:
    ~Joint() override;

    // Anchor point and main axis, in this object's local space.
    glm::vec3 Anchor{0.f};
    glm::vec3 Axis{1.f, 0.f, 0.f};
    // Whether the two connected bodies collide with each other.
    bool EnableCollision = false;

    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // Forgets the held pose and connects again with the current settings.
    void Reconnect();
    // Whether the joint currently holds its bodies together.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Creates the Bullet constraint between the bodies of `build`.
    virtual void CreateConstraint(detail::JointBuild& build) const = 0;

private:
    friend class PhysicsWorld;
    detail::JointState* state = nullptr;
    Handle<Rigidbody> connectedBody;
};

}  // namespace engine
