/*
 * Resolves a collision's stored handles at the moment of asking, so these accessors can return
 * null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider* Collision::GetCollider() const {
    return OtherCollider.Get();
}
Rigidbody* Collision::GetRigidbody() const {
    return OtherRigidbody.Get();
}

GameObject* Collision::GetGameObject() const {
    // The body comes first, because the collider may sit on a child of the body's object.
    if (Rigidbody* body = OtherRigidbody.Get()) return &body->GetGameObject();
    if (Collider* collider = OtherCollider.Get()) return &collider->GetGameObject();
    return nullptr;
}

Transform* Collision::GetTransform() const {
    GameObject* object = GetGameObject();
    return object ? &object->GetTransform() : nullptr;
}

}  // namespace engine
