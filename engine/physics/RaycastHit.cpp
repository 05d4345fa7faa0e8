/*
 * Resolves a hit's handle to objects on each call: every accessor starts from HitCollider.Get()
 * and returns null when that does, so callers must test the result.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider* RaycastHit::GetCollider() const {
    return HitCollider.Get();
}

Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* collider = HitCollider.Get();
    return collider ? collider->AttachedRigidbody() : nullptr;
}

GameObject* RaycastHit::GetGameObject() const {
    Collider* collider = HitCollider.Get();
    return collider ? &collider->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    // A null collider also gives a null body here, so the lookup below serves both the static and
    // the empty case.
    if (Rigidbody* body = GetRigidbody()) return &body->GetTransform();
    Collider* collider = HitCollider.Get();
    return collider ? &collider->GetTransform() : nullptr;
}

}  // namespace engine
