// The physics world: registration of colliders, bodies and joints, the sync of
// transforms into Bullet, the step and the write-back of simulated poses.
// Contacts and callbacks: PhysicsWorldContacts.cpp; queries:
// PhysicsWorldQueries.cpp.
//
// Sections: helpers; set-up; registration; dirty processing; bodies; joints;
// sync; the step; public API.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

using namespace detail;

// ---- helpers -------------------------------------------------------------

namespace detail {

btTransform FrameOf(const Transform& transform) {
    return btTransform(ToBt(glm::normalize(transform.Rotation())), ToBt(transform.Position()));
}

// The stamp is the epoch that the coming updateAabbs compares against. The counter starts at 0 and
// goes up, so -1 stands for no stamp and leaves the object to Bullet's own rule.
void DynamicsWorld::RefreshBounds(btCollisionObject& object) {
    updateSingleAabb(&object);
    object.setUserIndex2(object.isStaticOrKinematicObject() ? boundsEpoch : -1);
}

void DynamicsWorld::updateAabbs() {
    // Bullet's own rule (awake objects only, unless forced), minus the objects
    // refreshed since the last step that are still static or kinematic.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->getUserIndex2() == boundsEpoch && object->isStaticOrKinematicObject()) continue;
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
    // Moving the epoch on expires the stamps together without visiting the objects: one stamped 7
    // is skipped while the epoch is 7 and no longer matches at 8.
    ++boundsEpoch;
}

btMatrix3x3 BasisFromAxes(glm::vec3 primary, glm::vec3 secondary) {
    glm::vec3 x = glm::length(primary) > 1e-6f ? glm::normalize(primary) : glm::vec3(1, 0, 0);
    // Takes away the part of secondary that lies along x. With primary (0, 2, 0) and secondary (0,
    // 1, 0) nothing remains, so the helper (1, 0, 0) becomes y and z comes out as (0, 0, -1).
    glm::vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < 1e-4f) {
        // The helper must not be nearly parallel to x as well: world y serves unless x lies within
        // about 26 degrees of it.
        glm::vec3 helper = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        y = helper - x * glm::dot(x, helper);
    }
    y = glm::normalize(y);
    glm::vec3 z = glm::cross(x, y);
    // btMatrix3x3 takes its elements row by row, so listing them this way makes the axes its
    // columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace detail

namespace {

// Objects share one group and accept all others (-1 has every bit set). Which pairs may meet is
// decided by the pair filter, not by Bullet's groups.
constexpr int OBJECT_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int ALL_MASK = -1;
// Speeds below which Bullet lets a body come to rest: distance per second for the linear one,
// radians per second for the angular one.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
constexpr int SOLVER_ITERATIONS = 6;

// Unity combines two materials by their average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet would multiply the two by default: 0.6 against 0.6 gives 0.6 here rather than 0.36.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// After an internal edge's normal is corrected, a round shape's contact still
// sits on that edge, off to the side, and its push would spin the shape: the
// point moves to where the shape meets the corrected plane.
void ReplaceRoundContact(btManifoldPoint& point, const btCollisionObjectWrapper* round, bool roundIsA) {
    const btCollisionShape* shape = round->getCollisionShape();
    const btTransform& frame = round->getWorldTransform();
    // A sphere is treated as a capsule whose core segment has no length: both ends stay at the
    // origin and t below becomes 0.
    btVector3 from = frame.getOrigin(), to = frame.getOrigin();
    btScalar radius;
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        radius = capsule->getRadius();
        btVector3 axis = frame.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        from -= axis;
        to += axis;
    } else {
        // Other shapes keep the contact point Bullet found, with the corrected normal.
        return;
    }
    btVector3 onRound = roundIsA ? point.m_positionWorldOnA : point.m_positionWorldOnB;
    btVector3 onField = roundIsA ? point.m_positionWorldOnB : point.m_positionWorldOnA;
    btVector3 segment = to - from;
    // Finds the point of the core segment nearest to the old contact, clamped so that it cannot
    // leave the capsule's ends.
    btScalar t = segment.length2() > 0
                     ? btClamped((onRound - from).dot(segment) / segment.length2(), btScalar(0), btScalar(1))
                     : 0;
    btVector3 centre = from + segment * t;
    btVector3 up =
        roundIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;  // from the field toward the shape
    // Height of the centre above the corrected plane, less the radius: a centre 0.45 above it with
    // radius 0.5 gives -0.05, an overlap.
    btScalar distance = (centre - onField).dot(up) - radius;
    btVector3 contact = centre - up * radius;
    point.m_distance1 = distance;
    // m_normalWorldOnB points from B toward A. To get from the shape to the field's plane, the
    // step therefore goes against the normal when the shape is A and along it when the shape is B.
    if (roundIsA) {
        point.m_positionWorldOnA = contact;
        point.m_positionWorldOnB = contact - point.m_normalWorldOnB * distance;
    } else {
        point.m_positionWorldOnB = contact;
        point.m_positionWorldOnA = contact + point.m_normalWorldOnB * distance;
    }
}

// Contacts with a triangle field (flagged CF_CUSTOM_MATERIAL_CALLBACK) get
// their normal corrected at internal edges.
bool AdjustEdgeContact(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int partId0, int index0,
                       const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Bullet passes the single triangle as the wrapper's shape, while the flag sits on the whole
    // collision object, so both are checked.
    auto fromField = [](const btCollisionObjectWrapper* w) {
        return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
               (w->getCollisionObject()->getCollisionFlags() &
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    };
    btVector3 normal = point.m_normalWorldOnB;
    bool fieldIsB = fromField(w1);
    if (!fieldIsB && !fromField(w0)) return true;
    // A contact on the triangle's face already has the face's normal: only
    // edge and corner contacts need the (costlier) correction.
    const btCollisionObjectWrapper* field = fieldIsB ? w1 : w0;
    const auto* triangle = static_cast<const btTriangleShape*>(field->getCollisionShape());
    btVector3 face = field->getWorldTransform().getBasis() *
                     (triangle->m_vertices1[1] - triangle->m_vertices1[0])
                         .cross(triangle->m_vertices1[2] - triangle->m_vertices1[0]);
    // The absolute value accepts either winding, and the tolerance is an angle of about a quarter
    // of a degree. A triangle without area has no face normal and goes on to the correction.
    if (face.length2() > 0 && std::abs(face.normalized().dot(normal)) > 1.f - 1e-5f) return true;
    if (fieldIsB)
        btAdjustInternalEdgeContacts(point, w1, w0, partId1, index1);
    else
        btAdjustInternalEdgeContacts(point, w0, w1, partId0, index0);
    if ((point.m_normalWorldOnB - normal).length2() > 1e-10f) {
        ReplaceRoundContact(point, fieldIsB ? w0 : w1, fieldIsB);
        // Bullet works out the world points again from the local ones when it refreshes a
        // manifold; without this the old contact point would come back.
        point.m_localPointA =
            w0->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
        point.m_localPointB =
            w1->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
    }
    return true;
}

// Bullet filters whole objects; colliders inside one compound body each have
// their own layer and ignore list, checked here per child shape.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    // EnsureShape stores the collider's state in the shape's user pointer. This hook is a plain
    // function without an owner, so it finds its world through that state; shapes without one are
    // let through.
    auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!ca || !cb || !ca->Physics) return true;
    return ca->Physics->CollidersMayCollide(*ca, *cb);
}

// Counts the ancestors, so a root has depth 0. WriteBack sorts by this.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// Compares axis by axis with a small tolerance, so that rounding in the lossy scale does not cause
// a rebuild.
bool SameScale(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-6f)));
}

bool IsIdentity(const btTransform& t) {
    // The origin may be off by up to 1e-6 (1e-12 squared), but the rotation has to match exactly.
    return t.getOrigin().length2() < 1e-12f && t.getBasis() == btMatrix3x3::getIdentity();
}

// A collider's shape pose in its body's frame. On the body's own object it is
// exactly the shape's offset: composing the frame with its inverse would leave
// rounding that makes a lone centred shape look offset (and so wrapped in a
// compound, which also rules out continuous collision).
btTransform LocalPose(const ColliderState& c, const GameObject* bodyObject, const btTransform& toBody) {
    if (&c.Owner->GetGameObject() == bodyObject) return c.Shape->Offset;
    return toBody * FrameOf(c.Owner->GetTransform()) * c.Shape->Offset;
}

// A value that is not in the list changes nothing; DetachFromBody relies on this when it tries
// both of a body's lists.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Removes a state from a slot table in O(1), keeping the others' slots right.
template <class T>
void FreeSlot(std::vector<std::unique_ptr<T>>& table, T* state) {
    // Read first, because filling or popping the slot destroys the state. Callers must have
    // cleared other pointers to it by then. With five entries and slot 1 freed, the entry from
    // slot 4 moves to slot 1.
    size_t slot = state->Slot;
    if (slot + 1 != table.size()) {
        table[slot] = std::move(table.back());
        table[slot]->Slot = slot;
    }
    table.pop_back();
}

}  // namespace

// ---- set-up --------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& world)
    : world(world), dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    filter.Owner = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(ToBt(gravity));
    // Unity's default solver iteration count (Bullet's is 10).
    dynamics.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    // Sleeping and static objects keep their bounds; whatever we move updates its own.
    dynamics.setForceUpdateAllAabbs(false);
    // Moved objects look for new neighbours all together when the step collects
    // its pairs, in one pass over the tree, rather than one tree search each as
    // they move (game code moves many kinematic bodies every step).
    broadphase.m_deferedcollide = true;
    for (auto& mask : layerMasks)
        mask = ~0u;
    // These hooks are Bullet globals, shared by all Bullet worlds in the process, so the functions
    // must not depend on this particular Impl.
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gContactAddedCallback = &AdjustEdgeContact;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

PhysicsWorld::Impl::~Impl() {
    // Components normally unregister before the world goes; whatever is left
    // leaves Bullet before the Bullet world is torn down.
    for (auto& j : joints) {
        // Joints go first because their constraints refer to bodies, then bodies because their
        // shapes refer to the colliders' shapes. Clearing each owner's state keeps a component
        // destroyed later from reaching freed memory.
        DisconnectJoint(*j);
        j->Owner->state = nullptr;
    }
    for (auto& b : bodies) {
        TakeOut(*b);
        b->Owner->state = nullptr;
    }
    for (auto& c : colliders) {
        RemoveStandalone(*c);
        c->Owner->state = nullptr;
    }
}

// ---- registration ----------------------------------------------------------

void PhysicsWorld::Impl::QueueCollider(ColliderState& c) {
    // The flag prevents a second entry. ProcessDirty clears it before handling the entry, so the
    // state can be queued again from then on.
    if (c.Queued) return;
    c.Queued = true;
    dirtyColliders.push_back(&c);
}

void PhysicsWorld::Impl::QueueBody(BodyState& b) {
    b.Dirty = true;
    if (b.Queued) return;
    b.Queued = true;
    dirtyBodies.push_back(&b);
}

void PhysicsWorld::Impl::QueueJoint(JointState& j) {
    if (j.Queued) return;
    j.Queued = true;
    dirtyJoints.push_back(&j);
}

void PhysicsWorld::Impl::QueueSubtreeColliders(GameObject& root) {
    // A body that comes or goes can change the owner of the colliders below it. They are only
    // marked here; ResolveAttachment decides for each. Colliders without a state look for a body
    // once they register.
    for (Collider* c : root.GetComponentsInChildren<Collider>(false))
        if (c->state) {
            c->state->AttachDirty = true;
            QueueCollider(*c->state);
        }
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
    // Only records the collider: its shape and Bullet object are made when the queue is processed.
    // Registering twice has no further effect.
    if (collider.state) return;
    auto state = std::make_unique<ColliderState>();
    state->Owner = &collider;
    state->Physics = this;
    state->Slot = colliders.size();
    // Trigger, Layer and Parent are copies of what the collider had; ColliderChanged and Sync
    // compare against them to notice a change.
    state->Trigger = collider.IsTrigger();
    state->Layer = collider.GetGameObject().Layer();
    state->Parent = collider.GetTransform().Parent();
    collider.state = state.get();
    colliders.push_back(std::move(state));
    QueueCollider(*collider.state);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
    ColliderState* c = collider.state;
    if (!c) return;
    DetachFromBody(*c);
    RemoveStandalone(*c);
    // Setting the entry to null instead of erasing it leaves the other entries in place;
    // ProcessDirty skips nulls.
    if (c->Queued)
        std::replace(dirtyColliders.begin(), dirtyColliders.end(), c, static_cast<ColliderState*>(nullptr));
    collider.state = nullptr;
    FreeSlot(colliders, c);
}

void PhysicsWorld::Impl::ColliderChanged(Collider& collider) {
    ColliderState* c = collider.state;
    if (!c) return;
    if (c->Trigger != collider.IsTrigger()) {
        // Moves between the body's compound and an object of its own.
        DetachFromBody(*c);
        RemoveStandalone(*c);
        // Updated only after both calls above, since DetachFromBody reads the old flag to tell
        // whether the body's compound holds this shape.
        c->Trigger = collider.IsTrigger();
        c->AttachDirty = true;
    }
    // A material change comes through here too: friction and bounciness are copied into Bullet
    // when an object is added or a body rebuilt.
    c->ShapeDirty = true;
    QueueCollider(*c);
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.state) return;
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.Owner = &rigidbody;
    b.Slot = bodies.size();
    // The body starts on the shared empty shape and stays out of the Bullet world until
    // RebuildBody gives it its real one.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass, nullptr, &emptyShape);
    b.Body = std::make_unique<btRigidBody>(info);
    b.Body->setUserPointer(&b);
    b.Body->setUserIndex(KIND_BODY);
    b.Body->setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    rigidbody.state = &b;
    bodies.push_back(std::move(state));
    ApplyBodySettings(b);
    // RemoveBody saves both velocities on the component, so a body that is disabled and enabled
    // again carries on moving.
    b.Body->setLinearVelocity(ToBt(rigidbody.velocity));
    b.Body->setAngularVelocity(ToBt(rigidbody.angularVelocity));
    QueueBody(b);
    // Until now the colliders below may have been static, parked, or part of a body further up.
    QueueSubtreeColliders(rigidbody.GetGameObject());
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rigidbody) {
    BodyState* b = rigidbody.state;
    if (!b) return;
    rigidbody.velocity = ToGlm(b->Body->getLinearVelocity());
    rigidbody.angularVelocity = ToGlm(b->Body->getAngularVelocity());
    TakeOut(*b);
    for (JointState* j : std::vector<JointState*>(b->Joints))
        DisconnectJoint(*j);
    // Its colliders wait for another body, or become static.
    for (auto* list : {&b->Solids, &b->Triggers})
        for (ColliderState* c : *list) {
            RemoveStandalone(*c);
            c->Body = nullptr;
            c->Serial = 0;
            c->AttachDirty = true;
            QueueCollider(*c);
        }
    b->Body->setCollisionShape(&emptyShape);
    if (b->Queued) std::replace(dirtyBodies.begin(), dirtyBodies.end(), b, static_cast<BodyState*>(nullptr));
    rigidbody.state = nullptr;
    FreeSlot(bodies, b);
}

// The colliders queued here are resolved later, in ProcessDirty, where NearestBody passes over
// bodies marked as destroying.
void PhysicsWorld::Impl::BodyDestroying(Rigidbody& rigidbody) {
    // Colliders that waited for this body look for another one.
    if (rigidbody.GetGameObject().ActiveInHierarchy()) QueueSubtreeColliders(rigidbody.GetGameObject());
}

void PhysicsWorld::Impl::AddJoint(Joint& joint) {
    // The state outlives disabling, and the held frames with it: a joint switched off and on again
    // returns to its first pose, not to the one its bodies have by then.
    if (!joint.state) {
        auto state = std::make_unique<JointState>();
        state->Owner = &joint;
        state->Slot = joints.size();
        joint.state = state.get();
        joints.push_back(std::move(state));
    }
    joint.state->Enabled = true;
    QueueJoint(*joint.state);
}

void PhysicsWorld::Impl::RemoveJoint(Joint& joint) {
    if (!joint.state) return;
    joint.state->Enabled = false;
    DisconnectJoint(*joint.state);
}

void PhysicsWorld::Impl::ForgetJoint(Joint& joint) {
    JointState* j = joint.state;
    if (!j) return;
    DisconnectJoint(*j);
    if (j->Queued) std::replace(dirtyJoints.begin(), dirtyJoints.end(), j, static_cast<JointState*>(nullptr));
    joint.state = nullptr;
    FreeSlot(joints, j);
}

void PhysicsWorld::Impl::ReconnectJoint(Joint& joint) {
    JointState* j = joint.state;
    if (!j) return;
    DisconnectJoint(*j);
    // Without frames, ConnectJoint reads the anchor again and captures the pose the bodies have at
    // that time. A disabled joint waits for AddJoint to queue it.
    j->HasFrames = false;
    if (j->Enabled) QueueJoint(*j);
}

void PhysicsWorld::Impl::PurgeIgnores(const Collider& collider) {
    uint32_t index = collider.Id().index;
    // This collider's index may be in either half of a key, since PairKey puts the lower one in
    // the upper half.
    std::erase_if(ignoredPairs, [index](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == index || static_cast<uint32_t>(key) == index;
    });
}

// ---- dirty processing --------------------------------------------------------

void PhysicsWorld::Impl::ProcessDirty() {
    // Colliders first (they may join bodies), then bodies, then joints (which
    // need both bodies in the simulation).
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        ColliderState* c = dirtyColliders[i];
        if (!c) continue;
        c->Queued = false;
        if (c->AttachDirty) {
            ResolveAttachment(*c);
        } else if (c->ShapeDirty) {
            // A body's collider, solid or trigger, gets its new shape when the body is rebuilt. A
            // parked one stays dirty until it is attached.
            if (c->Body) {
                QueueBody(*c->Body);
            } else if (!c->Parked) {
                // Out of the world first: EnsureShape frees the old shape, which the Bullet object
                // still points to.
                RemoveStandalone(*c);
                if (EnsureShape(*c)) {
                    AddStandalone(*c);
                    EnterSimulation(*c);
                } else {
                    c->Serial = 0;
                }
            }
        }
    }
    dirtyColliders.clear();

    bool rebuilt = false;
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyState* b = dirtyBodies[i];
        if (!b) continue;
        b->Queued = false;
        if (b->Dirty) {
            RebuildBody(*b);
            rebuilt = true;
        }
    }
    dirtyBodies.clear();

    // A joint that finds a body missing drops out of the queue unconnected. A rebuilt body may be
    // the one it waited for, so all such joints are tried again.
    if (rebuilt)
        for (auto& j : joints)
            if (j->Enabled && !j->Constraint) QueueJoint(*j);
    for (size_t i = 0; i < dirtyJoints.size(); ++i) {
        JointState* j = dirtyJoints[i];
        if (!j) continue;
        j->Queued = false;
        if (j->Enabled && !j->Constraint) ConnectJoint(*j);
    }
    dirtyJoints.clear();
}

Rigidbody* PhysicsWorld::Impl::NearestBody(Collider& collider) {
    for (Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (auto& c : t->GetGameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->destroying) return rb;
    return nullptr;
}

void PhysicsWorld::Impl::ResolveAttachment(ColliderState& c) {
    c.AttachDirty = false;
    Rigidbody* found = c.Owner->StaticOnly() ? nullptr : NearestBody(*c.Owner);
    BodyState* target = found ? found->state : nullptr;
    // There are three outcomes: a registered body takes the collider, a body without a state parks
    // it outside the simulation, and no body at all makes it static. Parking keeps the collider
    // from turning static, or joining a higher body, while its own body is out.
    bool parked = found && !target;
    bool standalone = !found;
    // A collider already in the right place is left alone; otherwise a mere re-parenting would
    // take its body out of Bullet and rebuild it.
    if (target && target == c.Body && !c.ShapeDirty) return;
    if (standalone && !c.Body && !c.Parked && c.ObjectInWorld && !c.ShapeDirty) return;

    DetachFromBody(c);
    RemoveStandalone(c);
    c.Parked = parked;
    if (parked) {
        c.Serial = 0;
        return;
    }
    // Joining a body only adds to its list. The shape is built by RebuildBody, as ProcessDirty
    // handles bodies after colliders.
    if (target) {
        c.Body = target;
        (c.Trigger ? target->Triggers : target->Solids).push_back(&c);
        QueueBody(*target);
        return;
    }
    if (!EnsureShape(c)) {
        c.Serial = 0;
        return;
    }
    AddStandalone(c);
    EnterSimulation(c);
    WakeBodiesNear(*c.Object);
}

bool PhysicsWorld::Impl::EnsureShape(ColliderState& c) {
    glm::vec3 scale = c.Owner->GetTransform().LossyScale();
    // Replacing the shape frees the old one, so nothing in the Bullet world may use it at this
    // point. When BuildShape returns nullptr, the missing shape makes the next call try again.
    if (c.ShapeDirty || !c.Shape || !SameScale(scale, c.Scale)) {
        // The shape gets the scale without its sign, while c.Scale keeps the sign for later
        // comparison: a scale of -2 builds a shape of scale 2 and still matches the transform.
        c.Shape = c.Owner->BuildShape(glm::abs(scale));
        c.Scale = scale;
        c.ShapeDirty = false;
        if (c.Shape && c.Shape->Shape) c.Shape->Shape->setUserPointer(&c);
    }
    return c.Shape && c.Shape->Shape;
}

void PhysicsWorld::Impl::EnterSimulation(ColliderState& c) {
    // A collider that is already in keeps its number through a rebuild, so its lasting contacts do
    // not look like new ones.
    if (c.Serial == 0) c.Serial = nextSerial++;
}

void PhysicsWorld::Impl::DetachFromBody(ColliderState& c) {
    if (!c.Body) return;
    BodyState& b = *c.Body;
    EraseValue(b.Solids, &c);
    EraseValue(b.Triggers, &c);
    RemoveStandalone(c);
    c.Body = nullptr;
    // A trigger is no part of the body's own shape, so the body can stay in the simulation.
    if (c.Trigger) return;
    // The body's shape refers to this collider's: out of Bullet until rebuilt.
    TakeOut(b);
    // The empty shape goes in before the compound is freed, so that the Bullet body is not left
    // pointing at it.
    b.Body->setCollisionShape(&emptyShape);
    b.Compound.reset();
    b.Shapes.clear();
    QueueBody(b);
}

void PhysicsWorld::Impl::AddStandalone(ColliderState& c) {
    if (c.ObjectInWorld || !c.Shape || !c.Shape->Shape) return;
    if (!c.Object) {
        c.Object = std::make_unique<btCollisionObject>();
        c.Object->setUserPointer(&c);
        c.Object->setUserIndex(KIND_COLLIDER);
    }
    btCollisionObject& o = *c.Object;
    o.setCollisionShape(c.Shape->Shape.get());
    // Bullet still finds the contacts of such an object, but the solver does not push anything
    // apart.
    int flags = c.Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.Shape->EdgeInfo) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.Body) {
        // Only triggers come this way, since a body's solids live in its own shape. The object is
        // kinematic because PlaceTriggers moves it, and kept awake because Bullet skips pairs in
        // which both sides are inactive.
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.setWorldTransform(c.Body->Body->getWorldTransform() * c.LocalToBody);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A static object is put to sleep, so updateAabbs leaves its bounds alone; Sync refreshes
        // them when the transform changes.
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.setWorldTransform(FrameOf(c.Owner->GetTransform()) * c.Shape->Offset);
        o.forceActivationState(ISLAND_SLEEPING);
        // Recorded so that the next Sync does not take this placement for a new move.
        c.Version = c.Owner->GetTransform().Version();
    }
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setFriction(c.Owner->Material().Friction);
    o.setRestitution(c.Owner->Material().Bounciness);
    dynamics.addCollisionObject(&o, OBJECT_GROUP, ALL_MASK);
    c.ObjectInWorld = true;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& c) {
    if (!c.ObjectInWorld) return;
    dynamics.removeCollisionObject(c.Object.get());
    c.ObjectInWorld = false;
}

void PhysicsWorld::Impl::Refilter(ColliderState& c) {
    // Bullet filters a pair when it first overlaps: re-adding makes it ask again.
    if (c.ObjectInWorld) {
        RemoveStandalone(c);
        AddStandalone(c);
    }
    // A body's solid has no object of its own to add again. The rebuild takes the whole body out
    // and puts it back, which makes Bullet filter its pairs anew.
    if (c.Body && !c.Trigger) QueueBody(*c.Body);
}

namespace {

// Bullet calls this for each proxy that overlaps the tested box; dynamic bodies wake, anything
// else is passed over.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == KIND_BODY && !object->isStaticOrKinematicObject())
            object->activate(true);
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::WakeBodiesNear(const btCollisionObject& object) {
    // Bullet leaves bodies asleep when a static collider moves under them.
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // The broadphase may still hold the bounds from before the move, so the box covers both the
    // old and the new place. When a floor drops from y = 0 to y = -5, the bodies that rested on it
    // wake as well as those near its new position.
    if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        min.setMin(proxy->m_aabbMin);
        max.setMax(proxy->m_aabbMax);
    }
    WakeCallback wake;
    broadphase.aabbTest(min, max, wake);
}

// ---- bodies --------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyBodySettings(BodyState& b) {
    Rigidbody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    // Both type flags are cleared before the fitting one is set, so a switch between kinematic and
    // dynamic leaves no old flag behind.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags |
                               btCollisionObject::CF_KINEMATIC_OBJECT);  // setMassProps(0) marks it static
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b.Shapes.empty()) body.getCollisionShape()->calculateLocalInertia(rb.mass, inertia);
        // A flat shape has no inertia about some axis; a body without solid
        // colliders turns like a ball of radius 0.5.
        btScalar least = 1e-4f * rb.mass;
        inertia.setMax(btVector3(least, least, least));
        // A solid ball has an inertia of 0.4 * mass * radius squared; with radius 0.5 that is 0.1
        // per unit of mass.
        if (b.Shapes.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * rb.mass;
        body.setMassProps(rb.mass, inertia);
        body.setCollisionFlags(flags);
        // A body that was kinematic or asleep becomes active again. The forced call is needed
        // because Bullet's plain setter does not leave DISABLE_DEACTIVATION.
        if (body.getActivationState() == DISABLE_DEACTIVATION || body.getActivationState() == ISLAND_SLEEPING)
            body.forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be brought up to
    // date separately.
    body.updateInertiaTensor();
    if (rb.useGravity && !rb.isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // Zero gravity alone would not last: Bullet gives a dynamic body the world's gravity when
        // it is added, unless this flag is set.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    using namespace RigidbodyConstraints;
    uint32_t k = rb.constraints;
    // A factor of 0 shuts out forces and impulses along that axis: FreezePositionY alone gives (1,
    // 0, 1).
    body.setLinearFactor(
        btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    body.setDamping(0, 0);  // drag is applied before each step, Unity's way

    // Continuous collision for fast bodies: by default a sphere that fits inside
    // the shape is swept whenever a step moves the body further than that
    // sphere's radius.
    if (rb.explicitCcd) {
        btScalar radius = 0;
        if (!rb.isKinematic && !b.Shapes.empty()) {
            btVector3 centre;
            body.getCollisionShape()->getBoundingSphere(centre, radius);
        }
        // Bullet reads a threshold of 0 as "never": the least positive one sweeps every motion.
        btScalar swept = radius * rb.ccdSweptSphereFraction;
        bool on = radius > 0 && swept > 0;
        body.setCcdMotionThreshold(on ? std::max(rb.ccdMotionThreshold, 1e-7f) : 0);
        body.setCcdSweptSphereRadius(on ? swept : 0);
    } else {
        btScalar inner = 0;
        if (!rb.isKinematic && !b.Shapes.empty()) {
            btVector3 min, max;
            body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
            btVector3 half = (max - min) * 0.5f;
            // A box of 1 by 2 by 4 has a smallest half extent of 0.5: motion beyond 0.5 in a step
            // is swept with a sphere of radius 0.4. At 0.001 or less, and for kinematic or
            // shapeless bodies, sweeping is off.
            inner = std::min({half.x(), half.y(), half.z()});
        }
        body.setCcdMotionThreshold(inner > 1e-3f ? inner : 0);
        body.setCcdSweptSphereRadius(inner > 1e-3f ? inner * 0.8f : 0);
    }

    if (!b.Shapes.empty()) {
        // Bullet holds these values per object, so a body with several colliders takes the
        // material of the first one that has a shape.
        body.setFriction(b.Shapes.front()->Owner->Material().Friction);
        body.setRestitution(b.Shapes.front()->Owner->Material().Bounciness);
    }
}

void PhysicsWorld::Impl::TakeOut(BodyState& b) {
    if (!b.InWorld) return;
    // Walks a copy, because DisconnectJoint erases from b.Joints. The joints must let go before
    // the body leaves the world, and are queued so that they connect again after its rebuild.
    for (JointState* j : std::vector<JointState*>(b.Joints)) {
        DisconnectJoint(*j);
        QueueJoint(*j);
    }
    for (ColliderState* t : b.Triggers)
        RemoveStandalone(*t);
    dynamics.removeRigidBody(b.Body.get());
    b.InWorld = false;
}

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
    // The body leaves first because EnsureShape below may free shapes it uses, and because adding
    // it again makes Bullet look for its pairs afresh.
    TakeOut(b);
    b.Dirty = false;
    Transform& transform = b.Owner->GetTransform();
    btTransform frame = FrameOf(transform);
    btTransform toBody = frame.inverse();
    GameObject* own = &b.Owner->GetGameObject();

    b.Shapes.clear();
    b.HasChildColliders = false;
    for (ColliderState* c : b.Solids) {
        if (!EnsureShape(*c)) {
            c->Serial = 0;
            continue;
        }
        c->LocalToBody = LocalPose(*c, own, toBody);
        b.Shapes.push_back(c);
        if (&c->Owner->GetGameObject() != own) b.HasChildColliders = true;
    }
    b.Compound.reset();
    // With no shapes at all the other branch is taken, and the body gets an empty compound.
    if (b.Shapes.size() == 1 && IsIdentity(b.Shapes[0]->LocalToBody)) {
        b.Body->setCollisionShape(b.Shapes[0]->Shape->Shape.get());
    } else {
        b.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.Shapes.size()));
        for (ColliderState* c : b.Shapes)
            b.Compound->addChildShape(c->LocalToBody, c->Shape->Shape.get());
        b.Body->setCollisionShape(b.Compound.get());
    }
    // Comes after the shape is set, since inertia and the swept sphere are worked out from it, and
    // before the body is added, so that Bullet sees the right type flags.
    ApplyBodySettings(b);
    b.Body->setWorldTransform(frame);
    b.Body->setInterpolationWorldTransform(frame);
    // Remembering version and parent keeps Sync from taking this placement for a write by game
    // code.
    b.Version = transform.Version();
    b.Parent = transform.Parent();
    dynamics.addRigidBody(b.Body.get(), OBJECT_GROUP, ALL_MASK);
    b.InWorld = true;
    if (!b.Owner->isKinematic) b.Body->activate(true);

    for (ColliderState* c : b.Shapes)
        EnterSimulation(*c);
    // Triggers come after the body has its pose, because AddStandalone places them relative to it.
    for (ColliderState* t : b.Triggers) {
        if (!EnsureShape(*t)) {
            t->Serial = 0;
            continue;
        }
        t->LocalToBody = LocalPose(*t, own, toBody);
        if (&t->Owner->GetGameObject() != own) b.HasChildColliders = true;
        AddStandalone(*t);
        EnterSimulation(*t);
    }
}

void PhysicsWorld::Impl::FollowChildColliders(BodyState& b) {
    // Colliders on descendants keep their pose relative to the body as game
    // code moves them.
    btTransform toBody = FrameOf(b.Owner->GetTransform()).inverse();
    GameObject* own = &b.Owner->GetGameObject();
    bool moved = false;
    for (size_t i = 0; i < b.Shapes.size(); ++i) {
        ColliderState& c = *b.Shapes[i];
        if (&c.Owner->GetGameObject() == own) continue;
        // A new scale needs new shapes. The body is queued and the rest left to RebuildBody, which
        // works out each pose again.
        if (!SameScale(c.Owner->GetTransform().LossyScale(), c.Scale)) {
            QueueBody(b);
            return;
        }
        btTransform local = toBody * FrameOf(c.Owner->GetTransform()) * c.Shape->Offset;
        // Shifts below 1e-5 and tiny turns are ignored; otherwise the rounding of the trip through
        // world space would keep waking the body.
        if ((local.getOrigin() - c.LocalToBody.getOrigin()).length2() < 1e-10f &&
            local.getRotation().dot(c.LocalToBody.getRotation()) > 1.f - 1e-7f)
            continue;
        c.LocalToBody = local;
        // The last argument puts off the compound's bounds, which are recalculated once after the
        // loop instead of for each child.
        if (b.Compound) b.Compound->updateChildTransform(static_cast<int>(i), local, false);
        moved = true;
    }
    if (moved && b.Compound) {
        b.Compound->recalculateLocalAabb();
        dynamics.RefreshBounds(*b.Body);
        b.Body->activate(true);
    }
    // Only the stored pose changes here; PlaceTriggers, which Sync calls afterwards, moves the
    // objects.
    for (ColliderState* t : b.Triggers)
        if (t->ObjectInWorld && &t->Owner->GetGameObject() != own)
            t->LocalToBody = toBody * FrameOf(t->Owner->GetTransform()) * t->Shape->Offset;
}

void PhysicsWorld::Impl::PlaceTriggers(BodyState& b) {
    const btTransform& frame = b.Body->getWorldTransform();
    // The triggers of a sleeping dynamic body sleep with it, while those of a kinematic body stay
    // awake.
    int activation = b.Owner->isKinematic || b.Body->isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    for (ColliderState* t : b.Triggers) {
        if (!t->ObjectInWorld) continue;
        t->Object->setWorldTransform(frame * t->LocalToBody);
        t->Object->setInterpolationWorldTransform(t->Object->getWorldTransform());
        t->Object->forceActivationState(activation);
        dynamics.RefreshBounds(*t->Object);
    }
}

// ---- joints ---------------------------------------------------------------------

void PhysicsWorld::Impl::ConnectJoint(JointState& j) {
    Joint& joint = *j.Owner;
    Rigidbody* own = joint.GetGameObject().GetComponent<Rigidbody>();
    // Not an error: the joint stays unconnected, and ProcessDirty tries it again after a body is
    // rebuilt.
    if (!own || !own->state || !own->state->InWorld) return;
    BodyState* other = nullptr;
    // Index 0 means no connected body, which ties the joint to the world. A handle that was set
    // but no longer resolves leaves the joint open instead of pinning it to the world.
    if (joint.connectedBody.Id().index != 0) {
        Rigidbody* connected = joint.connectedBody.Get();
        if (!connected || !connected->state || !connected->state->InWorld || connected == own) return;
        other = connected->state;
    }
    if (!j.HasFrames) {
        // The pose held is the one the bodies have now.
        btVector3 anchor = ToBt(joint.Anchor * own->GetTransform().LossyScale());
        j.FrameA = btTransform(btMatrix3x3::getIdentity(), anchor);
        // The anchor's world pose is expressed in both frames. With unrotated bodies at x = 1 and
        // x = 3 and a scaled anchor of 0.5, the world anchor is 1.5, so frame A holds 0.5 and
        // frame B holds -1.5.
        btTransform worldA = FrameOf(own->GetTransform()) * j.FrameA;
        j.FrameB = other ? FrameOf(other->Owner->GetTransform()).inverse() * worldA : worldA;
        j.HasFrames = true;
    }
    // Without another body, Bullet's shared fixed body takes its place, and frame B is then a
    // world pose.
    JointBuild build{*own->state->Body, other ? *other->Body : btTypedConstraint::getFixedBody(), j.FrameA,
                     j.FrameB, nullptr};
    joint.CreateConstraint(build);
    if (!build.Result) return;
    j.Constraint = std::move(build.Result);
    j.A = own->state;
    j.B = other;
    // Bullet asks whether to disable collisions between the two, hence the negation.
    dynamics.addConstraint(j.Constraint.get(), !joint.EnableCollision);
    // Both bodies list the joint, so that TakeOut can disconnect it whichever of them leaves
    // first.
    j.A->Joints.push_back(&j);
    if (j.B) j.B->Joints.push_back(&j);
    j.A->Body->activate(true);
    if (j.B) j.B->Body->activate(true);
}

void PhysicsWorld::Impl::DisconnectJoint(JointState& j) {
    // Enabled and the held frames are left as they are, so a joint dropped for a rebuild comes
    // back in the same pose.
    if (!j.Constraint) return;
    dynamics.removeConstraint(j.Constraint.get());
    if (j.A) EraseValue(j.A->Joints, &j);
    if (j.B) EraseValue(j.B->Joints, &j);
    j.Constraint.reset();
    j.A = j.B = nullptr;
}

// ---- sync -------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncForQuery() {
    // Nothing registered, written or re-layered since the last sync: queries in
    // a row find the simulation as it stands. (A step always syncs in full: it
    // also refreshes what the last step changed, such as sleeping triggers.)
    bool queued = !dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyJoints.empty();
    if (queued || Transform::SceneRevision() != syncedRevision) Sync();
}

void PhysicsWorld::Impl::Sync() {
    // Read before the work starts, so that a change made during the sync still counts as new for
    // the next query.
    syncedRevision = Transform::SceneRevision();
    // New shapes and objects have to exist before the loops below compare transforms. What those
    // loops queue is handled by the second pass at the end.
    if (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyJoints.empty()) ProcessDirty();

    for (auto& entry : colliders) {
        ColliderState& c = *entry;
        int layer = c.Owner->GetGameObject().Layer();
        if (layer != c.Layer) {
            c.Layer = layer;
            Refilter(c);
        }
        Transform& t = c.Owner->GetTransform();
        if (t.Parent() != c.Parent) {  // re-parented: it may now belong to another body
            c.Parent = t.Parent();
            c.AttachDirty = true;
            QueueCollider(c);
        }
        if (!c.ObjectInWorld || c.Body) continue;  // static colliders only
        uint64_t version = t.Version();
        if (version == c.Version) continue;
        c.Version = version;
        if (!SameScale(t.LossyScale(), c.Scale)) {
            // The second pass builds the shape for the new scale, and AddStandalone then places
            // the object, so it need not be moved here.
            c.ShapeDirty = true;
            QueueCollider(c);
            continue;
        }
        c.Object->setWorldTransform(FrameOf(t) * c.Shape->Offset);
        c.Object->setInterpolationWorldTransform(c.Object->getWorldTransform());
        // Must come before RefreshBounds, which overwrites the old bounds that this call still
        // reads.
        WakeBodiesNear(*c.Object);
        dynamics.RefreshBounds(*c.Object);
    }

    for (auto& entry : bodies) {
        BodyState& b = *entry;
        if (!b.InWorld) continue;
        // Done even when the body's own transform is unchanged, since a child can move by itself.
        if (b.HasChildColliders) FollowChildColliders(b);
        Transform& t = b.Owner->GetTransform();
        uint64_t version = t.Version();
        if (version != b.Version || t.Parent() != b.Parent) {
            // Written by game code: a teleport (velocity kept for dynamic bodies).
            b.Version = version;
            b.Parent = t.Parent();
            for (auto* list : {&b.Shapes, &b.Triggers})
                for (ColliderState* c : *list)
                    if (!SameScale(c->Owner->GetTransform().LossyScale(), c->Scale)) QueueBody(b);
            btTransform frame = FrameOf(t);
            // Setting both poses alike keeps Bullet from reading the jump of a kinematic body as a
            // velocity. BeforeStep does the opposite for a requested move.
            b.Body->setWorldTransform(frame);
            b.Body->setInterpolationWorldTransform(frame);
            if (!b.Owner->isKinematic) b.Body->activate(true);
            dynamics.RefreshBounds(*b.Body);
        }
        // Repeated in each sync, because the last step may have moved the body or put it to sleep.
        if (!b.Triggers.empty()) PlaceTriggers(b);
    }

    if (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyJoints.empty()) ProcessDirty();
}

// ---- the step ------------------------------------------------------------------------

void PhysicsWorld::Impl::BeforeStep(float dt) {
    for (auto& entry : bodies) {
        BodyState& b = *entry;
        if (!b.InWorld) continue;
        Rigidbody& rb = *b.Owner;
        btRigidBody& body = *b.Body;
        if (b.HasMovePosition || b.HasMoveRotation) {
            // Starts from the present pose, so a request for only a position keeps the rotation,
            // and the other way round.
            btTransform target = body.getWorldTransform();
            if (b.HasMovePosition) target.setOrigin(ToBt(b.MovePosition));
            if (b.HasMoveRotation) target.setRotation(ToBt(b.MoveRotation));
            // A kinematic body keeps its previous pose as the interpolation
            // pose, so Bullet gives it the velocity of the move.
            body.setWorldTransform(target);
            // A kinematic body may carry this epoch's stamp from the sync; updateAabbs would then
            // skip it and leave its bounds at the old place.
            DynamicsWorld::ForgetBounds(body);
            if (!rb.isKinematic) {
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
            if (!b.Triggers.empty()) PlaceTriggers(b);
        }
        if (rb.isKinematic || !body.isActive()) continue;
        // Dividing slows the body but cannot reverse it, however large the drag: a speed of 10
        // with drag 2 and dt 0.5 becomes 5.
        if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.f + rb.drag * dt));
        if (rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1.f + rb.angularDrag * dt));
        // Taken after drag and before the solver runs, so it is the velocity the body brings to
        // its contacts.
        b.StepVelocity = ToGlm(body.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    writeOrder.clear();
    // These starting values skip the sort when there are no bodies to write or all of them have
    // the same depth.
    int minDepth = 1 << 30, maxDepth = -1;
    for (auto& entry : bodies) {
        BodyState& b = *entry;
        if (!b.InWorld) continue;
        if (b.Owner->isKinematic && !b.HasMovePosition && !b.HasMoveRotation) continue;
        int depth = Depth(b.Owner->GetTransform());
        minDepth = std::min(minDepth, depth);
        maxDepth = std::max(maxDepth, depth);
        writeOrder.emplace_back(&b, depth);
    }
    // Parents before children, so that a child's world pose is written last.
    if (maxDepth > minDepth)
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const auto& x, const auto& y) { return x.second < y.second; });
    for (auto& [b, depth] : writeOrder) {
        Transform& t = b->Owner->GetTransform();
        if (b->Owner->isKinematic) {
            // Whichever half was not requested is kept from the transform.
            glm::vec3 position = b->HasMovePosition ? b->MovePosition : t.Position();
            glm::quat rotation = b->HasMoveRotation ? b->MoveRotation : t.Rotation();
            t.SetPositionAndRotation(position, rotation);
        } else if (b->Body->isActive() || t.Version() != b->Version || b->HasMovePosition ||
                   b->HasMoveRotation) {
            // Asleep bodies keep their transform, unless a parent's write just moved it.
            const btTransform& w = b->Body->getWorldTransform();
            t.SetPositionAndRotation(ToGlm(w.getOrigin()), ToGlm(w.getRotation()));
        }
        // Requests last for one step; this is where a finished one is dropped.
        b->HasMovePosition = b->HasMoveRotation = false;
        // Read after the write, so that the next Sync does not mistake it for a teleport by game
        // code.
        b->Version = t.Version();
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    if (stepping) return;  // not from inside its own callbacks
    stepping = true;
    // Runs for a dt of zero as well, so such a call still brings pending changes into Bullet.
    Sync();
    if (dt > 0) {
        BeforeStep(dt);
        // With 0 as the substep limit, Bullet takes a single step of exactly dt instead of
        // dividing it into fixed ticks.
        dynamics.stepSimulation(dt, 0);
        // Comes before the callbacks, so that game code called from them sees the new poses.
        WriteBack();
        GatherTouches();
        DeliverCallbacks();
    }
    stepping = false;
}

// ---- public API --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world(world), impl(std::make_unique<Impl>(world)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl->Step(dt);
}

glm::vec3 PhysicsWorld::Gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl->gravity = gravity;
    impl->dynamics.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones wake to feel it.
    for (auto& b : impl->bodies) {
        // Goes through the full settings, so that bodies with useGravity off keep a gravity of
        // zero.
        impl->ApplyBodySettings(*b);
        if (b->InWorld && !b->Owner->IsKinematic()) b->Body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) return;
    // Both rows are written together and stay symmetric, so one row tells whether anything
    // changed. Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
    uint32_t before = impl->layerMasks[a];
    if (ignore) {
        impl->layerMasks[a] &= ~Layers::Bit(b);
        impl->layerMasks[b] &= ~Layers::Bit(a);
    } else {
        impl->layerMasks[a] |= Layers::Bit(b);
        impl->layerMasks[b] |= Layers::Bit(a);
    }
    if (impl->layerMasks[a] == before) return;
    // Pairs that overlap already were judged by the old masks, so colliders on either layer have
    // to be filtered again.
    for (auto& c : impl->colliders)
        if (c->Layer == a || c->Layer == b) impl->Refilter(*c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) return false;
    return (impl->layerMasks[a] & Layers::Bit(b)) == 0;
}

namespace {
uint64_t PairKey(const Collider& a, const Collider& b) {
    // Sorting makes the order of the arguments irrelevant: indexes 7 and 3 give 3 in the upper
    // half and 7 in the lower, either way round.
    uint32_t x = a.Id().index, y = b.Id().index;
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}
}  // namespace

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    // Both calls report whether the set really changed; a repeated request stops below without
    // filtering anything again.
    bool changed = ignore ? impl->ignoredPairs.insert(PairKey(a, b)).second
                          : impl->ignoredPairs.erase(PairKey(a, b)) > 0;
    if (!changed) return;
    // The mark stays even when the pair is allowed again; the destructor then runs a purge that
    // may find nothing.
    a.inIgnoreList = true;
    b.inIgnoreList = true;
    if (a.state) impl->Refilter(*a.state);
    if (b.state) impl->Refilter(*b.state);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl->ignoredPairs.count(PairKey(a, b)) > 0;
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync();
}

int PhysicsWorld::SimulatedBodyCount() const {
    int n = 0;
    for (auto& b : impl->bodies)
        n += b->InWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::SimulatedColliderCount() const {
    int n = 0;
    // Counts by serial because a body's solids take part without a Bullet object of their own, so
    // ObjectInWorld would miss them.
    for (auto& c : impl->colliders)
        n += c->Serial != 0 ? 1 : 0;
    return n;
}

}  // namespace engine
