#pragma once
// Private to engine/physics: the Bullet side of colliders, bodies and joints,
// and the physics world's implementation. Nothing outside engine/physics may
// include this header (it pulls in Bullet).
//
// Sections: conversions; per-component state; touching pairs; the Bullet world;
// the world.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BulletIncludes.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Collider;
class Rigidbody;
class Joint;
class Transform;
class GameObject;

namespace detail {

// ---- conversions ---------------------------------------------------------

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// A transform's world position and rotation (its scale goes into the shapes).
btTransform FrameOf(const Transform& transform);

// ---- per-component state -------------------------------------------------

// The Bullet shape of one collider at one scale, with the storage it reads.
struct ShapeData {
    // From the collider's frame to the shape's own origin (Center, or the
    // middle of a height field).
    btTransform Offset = btTransform::getIdentity();
    std::vector<float> Heights;
    std::vector<btScalar> Vertices;
    std::vector<int> Indices;
    std::unique_ptr<btTriangleIndexVertexArray> Mesh;
    // Triangle fields: which edges are internal, so that a body sliding or
    // landing across them is not kicked sideways by an edge's normal.
    std::unique_ptr<btTriangleInfoMap> EdgeInfo;
    std::unique_ptr<btCollisionShape> Shape;  // last: goes before the storage it reads
};

// What a btCollisionObject's user pointer refers to (its user index says).
enum ObjectKind : int { KIND_COLLIDER = 1, KIND_BODY = 2 };

struct BodyState;
struct JointState;

struct ColliderState {
    Collider* Owner = nullptr;
    PhysicsWorld::Impl* Physics = nullptr;
    size_t Slot = 0;  // index in Impl::colliders
    std::unique_ptr<ShapeData> Shape;
    glm::vec3 Scale{0.f};  // the lossy scale Shape was built for
    bool ShapeDirty = true;
    bool AttachDirty = true;
    bool Queued = false;  // in Impl::dirtyColliders
    bool Trigger = false;
    BodyState* Body = nullptr;  // the body it moves with, or nullptr when static
    bool Parked = false;        // its Rigidbody exists but is out of the simulation
    // Its own collision object: a static collider, or a trigger (following
    // its body, if any).
    std::unique_ptr<btCollisionObject> Object;
    bool ObjectInWorld = false;
    btTransform LocalToBody = btTransform::getIdentity();  // shape pose in the body's frame
    // The transform version last pushed (static colliders).
    uint64_t Version = ~0ull;
    const Transform* Parent = nullptr;  // its parent then: re-parenting may change its body
    int Layer = 0;
    // New each time the collider enters the simulation, 0 while it is out: a
    // pair remembered from before its absence never matches again.
    uint32_t Serial = 0;
    uint32_t QueryMark = 0;  // the last query that reported it (no duplicates)
};

struct BodyState {
    Rigidbody* Owner = nullptr;
    size_t Slot = 0;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    std::vector<ColliderState*> Solids;    // solid colliders that belong to it
    std::vector<ColliderState*> Triggers;  // triggers: objects of their own that follow the body
    std::vector<ColliderState*> Shapes;    // the solids with a shape: the compound's children in order
    std::vector<JointState*> Joints;       // connected joints that use this body
    bool InWorld = false;
    bool Dirty = true;  // membership, shapes or filtering changed: rebuild
    bool Queued = false;
    bool HasChildColliders = false;     // colliders on descendant objects (poses to follow)
    uint64_t Version = ~0ull;           // transform version last pushed or written
    const Transform* Parent = nullptr;  // a new parent counts as a write
    glm::vec3 StepVelocity{0.f};        // velocity as the current step began
    bool HasMovePosition = false;
    bool HasMoveRotation = false;
    glm::vec3 MovePosition{0.f};
    glm::quat MoveRotation{1.f, 0.f, 0.f, 0.f};
};

struct JointState {
    Joint* Owner = nullptr;
    size_t Slot = 0;
    bool Enabled = false;
    bool Queued = false;
    std::unique_ptr<btTypedConstraint> Constraint;
    BodyState* A = nullptr;
    BodyState* B = nullptr;  // nullptr: the world
    // The held pose: the anchor in each body's frame (world frame for B when
    // there is no connected body), axes as the joint's object had them.
    bool HasFrames = false;
    btTransform FrameA = btTransform::getIdentity();
    btTransform FrameB = btTransform::getIdentity();
};

// Handed to Joint::CreateConstraint.
struct JointBuild {
    btRigidBody& A;
    btRigidBody& B;
    btTransform FrameA;
    btTransform FrameB;
    std::unique_ptr<btTypedConstraint> Result;
};

// A frame whose x axis is `primary` and whose y axis is `secondary` made
// perpendicular to it (any perpendicular when they are parallel).
btMatrix3x3 BasisFromAxes(glm::vec3 primary, glm::vec3 secondary);

// ---- touching pairs --------------------------------------------------------

constexpr int MAX_CONTACTS = 8;

// Two colliders touching during one step. Side A has the lower serial; the
// contacts are seen from A (normals point toward A).
struct Touch {
    uint64_t Key = 0;
    Handle<Collider> A, B;
    Handle<Rigidbody> BodyA, BodyB;
    uint32_t SerialA = 0, SerialB = 0;
    bool Trigger = false;
    bool Awake = false;
    int ContactCount = 0;
    ContactPoint Contacts[MAX_CONTACTS];
    glm::vec3 RelativeVelocity{0.f};  // B's velocity minus A's
    glm::vec3 ImpulseOnA{0.f};
};

// ---- the Bullet world --------------------------------------------------------

// Bullet's world, except that a step refreshes the bounds only of objects whose
// bounds may be out of date. Static colliders and kinematic bodies move only
// when game code moves them, and the sync refreshes their bounds right then
// (RefreshBounds); a step would only work the same bounds out again.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Updates the object's bounds now, and lets the next step keep them while
    // it stays static or kinematic and unmoved.
    void RefreshBounds(btCollisionObject& object);
    // The object moved after its bounds were refreshed: the step updates them.
    static void ForgetBounds(btCollisionObject& object) { object.setUserIndex2(-1); }
    void updateAabbs() override;

private:
    int boundsEpoch = 0;  // a refresh marks an object (user index 2) with the epoch of the coming step
};

}  // namespace detail

// ---- the world -------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(World& world);
    ~Impl();

    // Registration, called by the components' hooks.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);  // shape or trigger flag
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyDestroying(Rigidbody& body);
    void ApplyBodySettings(detail::BodyState& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);  // disconnects; the state lives on
    void ForgetJoint(Joint& joint);  // frees the state
    void ReconnectJoint(Joint& joint);
    void PurgeIgnores(const Collider& collider);

    // Sync: registrations, rebuilds and transform writes into Bullet.
    void Sync();
    void SyncForQuery();  // Sync, unless nothing changed since the last one
    void ProcessDirty();
    void QueueCollider(detail::ColliderState& c);
    void QueueBody(detail::BodyState& b);
    void QueueJoint(detail::JointState& j);
    void QueueSubtreeColliders(GameObject& root);
    void ResolveAttachment(detail::ColliderState& c);
    bool EnsureShape(detail::ColliderState& c);
    void DetachFromBody(detail::ColliderState& c);
    void AddStandalone(detail::ColliderState& c);
    void RemoveStandalone(detail::ColliderState& c);
    void TakeOut(detail::BodyState& b);
    void RebuildBody(detail::BodyState& b);
    void PlaceTriggers(detail::BodyState& b);
    void FollowChildColliders(detail::BodyState& b);
    Rigidbody* NearestBody(Collider& collider);
    void ConnectJoint(detail::JointState& j);
    void DisconnectJoint(detail::JointState& j);
    void EnterSimulation(detail::ColliderState& c);
    void WakeBodiesNear(const btCollisionObject& object);
    void Refilter(detail::ColliderState& c);

    // The step.
    void Step(float dt);
    void BeforeStep(float dt);
    void WriteBack();
    void GatherTouches();
    void DeliverCallbacks();
    template <class Call>
    void DeliverTo(const Handle<GameObject>& target, Call&& call);
    static uint32_t SerialOf(const Collider& collider);

    // Filtering and lookups.
    bool CollidersMayCollide(const detail::ColliderState& a, const detail::ColliderState& b) const;
    bool ObjectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    detail::ColliderState* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    detail::BodyState* BodyOf(const btCollisionObject* object) const;
    static bool Passes(const detail::ColliderState& c, uint32_t layerMask, bool queryTriggers);

    struct PairFilter : btOverlapFilterCallback {
        Impl* Owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld dynamics;
    PairFilter filter;
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    uint32_t layerMasks[Layers::Count];         // bit b of [a]: layers a and b collide
    std::unordered_set<uint64_t> ignoredPairs;  // collider object indexes, lower first

    std::vector<std::unique_ptr<detail::ColliderState>> colliders;
    std::vector<std::unique_ptr<detail::BodyState>> bodies;
    std::vector<std::unique_ptr<detail::JointState>> joints;
    std::vector<detail::ColliderState*> dirtyColliders;
    std::vector<detail::BodyState*> dirtyBodies;
    std::vector<detail::JointState*> dirtyJoints;
    uint64_t syncedRevision = ~0ull;  // the scene revision the last sync saw (Transform::SceneRevision)
    uint32_t nextSerial = 1;
    uint32_t queryMark = 0;
    bool stepping = false;
    btCompoundShape emptyShape{false, 0};  // the shape of bodies without solid colliders

    std::vector<detail::Touch> touches;  // this step's pairs
    std::vector<detail::Touch> previousTouches;
    std::vector<std::pair<uint64_t, uint32_t>> touchOrder;  // (key, index), sorted, one per pair
    std::vector<std::pair<uint64_t, uint32_t>> previousOrder;
    std::vector<std::pair<int, const detail::Touch*>> events;  // scratch: phase, pair
    Collision scratchCollision;
    std::vector<std::pair<detail::BodyState*, int>> writeOrder;  // scratch: body, depth
    std::vector<Handle<Component>> recipients;                   // scratch
    std::vector<const btCollisionObject*> queryObjects;          // scratch: an overlap query's candidates
};

}  // namespace engine
