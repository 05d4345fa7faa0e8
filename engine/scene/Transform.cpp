/*
 * Stores a local pose for each object and derives the world matrix from it on demand. Setters
 * write local values, converting from world space through the parent where needed, and mark the
 * subtree dirty; LocalToWorld rebuilds a dirty matrix from the parent's, going up as far as
 * required. Rotation and LossyScale skip the matrix and combine local values along the parent
 * chain. A version counter in each transform and one shared by all of them rise with these writes,
 * so that a reader can notice changes cheaply.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

glm::vec3 Mul(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.f));
}

}  // namespace

glm::quat Transform::EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of EulerToQuat (y * x * z); angles in [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In a y * x * z rotation this element is -sin(x). Rounding can push it just past 1, where
    // asin would return NaN, hence the clamp.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart,
        // so z is set to 0 and y takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -30 becomes 330. A tiny negative angle would round up to 360 and
        // is snapped to 0.
        deg[i] = std::fmod(deg[i], 360.f);
        if (deg[i] < 0.f) deg[i] += 360.f;
        if (deg[i] >= 359.9999f) deg[i] = 0.f;
    }
    return deg;
}

void Transform::MarkDirty() {
    // Both counters move before the early return, so a second write still counts when no matrix
    // was read in between.
    ++localVersion;
    ++sceneRevision;
    if (dirty) return;  // descendants are dirty already
    dirty = true;
    for (Transform* child : children)
        child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition = position;
    dirty = false;  // force propagation: a clean node below may need marking
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // The matrix conversion expects unit length; drift from repeated rotations would otherwise
    // show up as scale.
    localRotation = glm::normalize(rotation);
    dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale = scale;
    dirty = false;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty) {
        // Translation * rotation * scale, built directly; both factors of the
        // product are affine, so their bottom rows need no arithmetic.
        glm::mat3 r = glm::mat3_cast(localRotation);
        glm::vec3 axes[3] = {r[0] * localScale.x, r[1] * localScale.y, r[2] * localScale.z};
        if (parent) {
            // This cleans each dirty ancestor first, so a clean node has clean ancestors. The
            // early return in MarkDirty depends on that.
            const glm::mat4& p = parent->LocalToWorld();
            glm::vec3 px(p[0]), py(p[1]), pz(p[2]), pt(p[3]);
            for (int i = 0; i < 3; ++i)
                localToWorld[i] = glm::vec4(px * axes[i].x + py * axes[i].y + pz * axes[i].z, 0.f);
            // With a parent at (10, 0, 0) scaled by 2, a local position of (1, 0, 0) ends up at
            // (12, 0, 0).
            localToWorld[3] =
                glm::vec4(px * localPosition.x + py * localPosition.y + pz * localPosition.z + pt, 1.f);
        } else {
            for (int i = 0; i < 3; ++i)
                localToWorld[i] = glm::vec4(axes[i], 0.f);
            localToWorld[3] = glm::vec4(localPosition, 1.f);
        }
        dirty = false;
    }
    return localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    // Computed afresh on each call. It needs a nonzero scale on every axis up the chain, as a zero
    // makes the matrix singular.
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    if (!parent) return localPosition;
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    glm::quat r = localRotation;
    for (const Transform* p = parent; p; p = p->parent)
        r = p->localRotation * r;
    return r;
}

void Transform::SetRotation(glm::quat rotation) {
    // World rotation is parent times local, so the parent is undone from the left: under a parent
    // turned 90 degrees about y, a world turn of 120 is stored as 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so it is exact only
// while the axes line up or the scales are uniform.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* p = parent; p; p = p->parent)
        s *= p->localScale;
    return s;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    if (parent) {
        localPosition = parent->InverseTransformPoint(position);
        localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
    } else {
        localPosition = position;
        localRotation = glm::normalize(rotation);
    }
    // Both values are written before this single pass, so the subtree is walked once instead of
    // twice.
    dirty = false;
    MarkDirty();
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return Mul(LocalToWorld(), point);
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return Mul(WorldToLocal(), point);
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(Rotation()) * direction;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 forward = target - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
    if (glm::dot(forward, forward) < 1e-12f) return;
    forward = glm::normalize(forward);
    glm::vec3 up = worldUp;
    // Looking almost straight along worldUp leaves no sideways axis to build from, so z stands in
    // as up.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH gives a rotation whose +z looks along `forward`.
    SetRotation(glm::quatLookAtLH(forward, up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root has no parent list to search; its owner supplies the index.
    if (!parent) return owner->RootIndex();
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, against the shortened list: moving A in A, B, C to index 5 clamps
    // to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

// Each path segment is matched against direct children only, and the first match in sibling order
// wins, so a bare name does not reach a grandchild. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children)
            if (child->owner->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

// Counters only grow, so with an unchanged parent chain a write anywhere on it raises the sum.
uint64_t Transform::Version() const {
    uint64_t v = localVersion;
    for (const Transform* p = parent; p; p = p->parent)
        v += p->localVersion;
    return v;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner->SetParentInternal(newParent, worldPositionStays);
}

// Unlinks the raw pointers only; the parent's ownedChildren still owns the object until the caller
// deals with it.
void Transform::DetachFromParent() {
    if (!parent) return;
    auto& list = parent->children;
    list.erase(std::find(list.begin(), list.end(), this));
    parent = nullptr;
}

}  // namespace engine
