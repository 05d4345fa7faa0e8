#pragma once
// Position, rotation and scale of a scene object, and its place among ordered
// children. World space: y up; an object looks along its +z (Forward), +x is its
// Right. Euler angles are in degrees, applied z, then x, then y.
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner; }

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(glm::vec3 scale);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    glm::vec3 TransformDirection(glm::vec3 direction) const { return Rotation() * direction; }
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;

    // Turns the object so that Forward points at `target`.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
    void Translate(glm::vec3 offset) { SetPosition(Position() + offset); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(glm::vec3 degrees) { SetLocalRotation(localRotation * EulerToQuat(degrees)); }

    // Hierarchy.
    Transform* Parent() const { return parent; }
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or by a "child/grandchild" path; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    // Changes with every write to this transform or an ancestor; lets physics
    // notice moved objects without a per-frame comparison.
    uint64_t Version() const;
    // Moves on with every write to any transform (pose, scale, parent) and every
    // layer change, in any world: lets physics skip a sync when nothing changed.
    static uint64_t SceneRevision() { return sceneRevision; }

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat rotation);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    mutable glm::mat4 localToWorld{1.f};
    mutable bool dirty = true;
    uint64_t localVersion = 0;
    static inline uint64_t sceneRevision = 0;
};

}  // namespace engine
