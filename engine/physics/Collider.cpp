/*
 * Keeps a collider's settings and passes changes on to the physics world, which holds the Bullet
 * side. Enabling registers the collider, disabling frees its state.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Collider::~Collider() {
    // Ignored pairs outlive OnDisable, so they need clearing even when no state is left.
    if (!state && !inIgnoreList) return;
    PhysicsWorld::Impl& physics = *GetWorld().GetPhysics().impl;
    if (state) physics.RemoveCollider(*this);
    if (inIgnoreList) physics.PurgeIgnores(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& value) {
    material = value;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (StaticOnly()) return nullptr;
    // Starts at the collider's own object and climbs, so the nearest body wins.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (auto& c : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && !body->destroying) return body;
    return nullptr;
}

void Collider::OnEnable() {
    GetWorld().GetPhysics().impl->AddCollider(*this);
}
void Collider::OnDisable() {
    GetWorld().GetPhysics().impl->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // Without a state there is nothing to rebuild: registering creates one whose shape starts out
    // dirty.
    if (state) GetWorld().GetPhysics().impl->ColliderChanged(*this);
}

}  // namespace engine
