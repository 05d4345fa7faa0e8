/*
 * Forwards a joint's life cycle to the physics world, which owns its state and constraint.
 * Enabling only queues a connection, disabling keeps the state, and destruction frees it.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {

Joint::~Joint() {
    if (state) GetWorld().GetPhysics().impl->ForgetJoint(*this);
}

Rigidbody* Joint::ConnectedBody() const {
    return connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody = Handle<Rigidbody>(body);
    Reconnect();
}

void Joint::Reconnect() {
    if (state) GetWorld().GetPhysics().impl->ReconnectJoint(*this);
}

bool Joint::IsConnected() const {
    // A joint can have a state and still wait for one of its bodies.
    return state && state->Constraint;
}

void Joint::OnEnable() {
    GetWorld().GetPhysics().impl->AddJoint(*this);
}
void Joint::OnDisable() {
    GetWorld().GetPhysics().impl->RemoveJoint(*this);
}
void Joint::OnDestroy() {
    GetWorld().GetPhysics().impl->ForgetJoint(*this);
}

}  // namespace engine
