#pragma once
// One hit of a ray or sphere cast.
#include <glm/vec3.hpp>

#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    glm::vec3 Point{0.f};
    glm::vec3 Normal{0.f};  // of the surface hit, in world space
    float Distance = 0.f;   // from the ray's origin
    Handle<Collider> HitCollider;

    // The collider hit, its body (nullptr when static) and the collider's object.
    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    GameObject* GetGameObject() const;
    // The body's transform when there is one, else the collider's.
    Transform* GetTransform() const;
};

}  // namespace engine
