#pragma once
// Base of every collider. A collider with a Rigidbody on its object or an
// ancestor moves with that body (the nearest one); without one it is static and
// moves only when its transform is written. Triggers report overlaps
// (OnTriggerEnter/Stay/Exit) instead of colliding. Shape sizes follow the
// transform's lossy scale.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderState;
struct ShapeData;
}  // namespace detail

// Surface response; two touching colliders use the average of their values.
struct PhysicsMaterial {
    float Friction = 0.6f;
    float Bounciness = 0.f;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return material; }
    void SetMaterial(const PhysicsMaterial& value);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A setting that shapes the collider changed: the shape is rebuilt before
    // the next step or query.
    void ShapeChanged();
    // Builds the Bullet shape for the given lossy scale; nullptr for an empty one.
    virtual std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const = 0;
    // Terrain and mesh colliders stay static even under a Rigidbody.
    virtual bool StaticOnly() const { return false; }

private:
    friend class PhysicsWorld;
    detail::ColliderState* state = nullptr;  // while registered with the physics world
    mutable bool inIgnoreList = false;       // named in PhysicsWorld::IgnoreCollision
    bool isTrigger = false;
    PhysicsMaterial material;
};

}  // namespace engine
