#pragma once
// What a collision callback receives, seen from the object it is delivered to
// ("this"): the other collider, its body and object, and where they touch.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 Point{0.f};
    // Unity's convention: the normal points away from the other collider,
    // toward this one (up, for a ball landing on the ground).
    glm::vec3 Normal{0.f};
    // Distance between the surfaces; negative while they overlap.
    float Separation = 0.f;
};

struct Collision {
    // The other collider and its body (nullptr for a static collider, or once
    // destroyed).
    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    // The other body's object, or the other collider's when it has no body.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;

    int ContactCount() const { return static_cast<int>(Contacts.size()); }
    // Requires 0 <= index < ContactCount().
    const ContactPoint& GetContact(int index) const { return Contacts[static_cast<size_t>(index)]; }

    Handle<Collider> OtherCollider;
    Handle<Rigidbody> OtherRigidbody;
    // The other body's velocity minus this one's, as they met (before the step
    // resolved the contact); pointing along the normals when they approach.
    glm::vec3 RelativeVelocity{0.f};
    // Total impulse the step applied to this side.
    glm::vec3 Impulse{0.f};
    // Empty in OnCollisionExit.
    std::vector<ContactPoint> Contacts;
};

}  // namespace engine
