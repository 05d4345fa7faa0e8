// Raycasts, sphere casts and overlap queries. Each first pushes pending
// transform writes, so it sees what game code wrote since the last step.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace detail;

namespace {

// Queries carry a filter group of their own; every object's mask includes it.
constexpr int QUERY_GROUP = 1 << 6;

using Impl = PhysicsWorld::Impl;

// Object-level test: may any collider of this object pass the query's filter?
bool ObjectPasses(const btCollisionObject& object, uint32_t layerMask, bool queryTriggers) {
    if (object.getUserIndex() == KIND_COLLIDER)
        return Impl::Passes(*static_cast<const ColliderState*>(object.getUserPointer()), layerMask,
                            queryTriggers);
    // One suitable shape lets the whole body through, so a ray may still strike a shape that
    // doesn't qualify. That is why the result callbacks test the collider they resolve once more.
    if (object.getUserIndex() == KIND_BODY)
        for (const ColliderState* c : static_cast<const BodyState*>(object.getUserPointer())->Shapes)
            if (Impl::Passes(*c, layerMask, queryTriggers)) return true;
    return false;
}

// Both directions must agree: the query's mask has to accept the object's group, and the object's
// mask the query's.
bool GroupsMatch(const btBroadphaseProxy& proxy, int group, int mask) {
    return (proxy.m_collisionFilterGroup & mask) != 0 && (group & proxy.m_collisionFilterMask) != 0;
}

// The part [near, far] of the ray (origin + t * direction, t in [0,
// maxDistance]) inside the bounds of everything in the world, grown by
// `margin`. Short rays keep Bullet's hit fractions precise, and an unlimited
// ray needs an end. False when the ray misses those bounds.
bool ClipToWorld(const btBroadphaseInterface& broadphase, glm::vec3 origin, glm::vec3 direction,
                 float maxDistance, float margin, float& near, float& far) {
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    if (min.x() > max.x()) return false;  // nothing in the world
    near = 0.f;
    far = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // The extra unit keeps the ends of the segment clear of the outermost surfaces and gives a
        // flat world some thickness. Bounds 0 to 10 with margin 0.5 become -1.5 to 11.5.
        float lo = min[axis] - margin - 1.f, hi = max[axis] + margin + 1.f;
        float o = origin[axis], d = direction[axis];
        // A ray parallel to this pair of planes lies between them for its whole length or not at
        // all. Dividing by such a d would give infinities or NaN.
        if (std::abs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        // The sign of d decides which plane comes first, so min is the entry and max the exit.
        // From -20 with d = 1 and planes at -1 and 11 they are 19 and 31; a limit of 100 then
        // leaves near = 19 and far = 31.
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        near = std::max(near, std::min(t1, t2));
        far = std::min(far, std::max(t1, t2));
    }
    // The segment is empty if some axis is left before another is entered. The finite test turns
    // away a ray that still has no end, as unbounded extents would leave it.
    return far >= near && std::isfinite(far);
}

// Fraction runs from 0 to 1 over the clipped segment given to Bullet, not over the caller's ray;
// MakeHit turns it into a distance.
struct RayHitRecord {
    ColliderState* Collider;
    float Fraction;
    btVector3 Normal;
};

// Bullet asks needsCollision for an object whose bounds the ray meets, then calls addSingleResult
// for the hits on it. The fraction returned there is how far along the ray Bullet still looks.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl& Physics;
    uint32_t LayerMask;
    bool QueryTriggers;
    bool All;
    std::vector<RayHitRecord> Hits;  // every hit with All, else the nearest only

    RayCallback(const Impl& physics, uint32_t layerMask, bool queryTriggers, bool all)
        : Physics(physics), LayerMask(layerMask), QueryTriggers(queryTriggers), All(all) {
        m_collisionFilterGroup = QUERY_GROUP;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return GroupsMatch(*proxy, m_collisionFilterGroup, m_collisionFilterMask) &&
               ObjectPasses(*static_cast<const btCollisionObject*>(proxy->m_clientObject), LayerMask,
                            QueryTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound body, Bullet passes the child's index as the triangle index.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // The index is -1 when Bullet gives no shape information, which ResolveCollider takes as
        // the body's first shape.
        ColliderState* c = Physics.ResolveCollider(r.m_collisionObject, child);
        // Leaving the fraction alone makes the ray pass through a collider that doesn't qualify;
        // shortening it here would hide what lies behind.
        if (!c || !Impl::Passes(*c, LayerMask, QueryTriggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction stays as it is, so nearer hits don't cut off farther ones. Hits therefore
        // come in no particular order and can repeat a collider; RaycastAll sorts them and removes
        // repeats.
        if (All) {
            Hits.push_back({c, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Shortens the search to the hit just found. Of two hits at the same fraction the later
        // one wins, and assign keeps the list at a single entry.
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            Hits.assign(1, {c, r.m_hitFraction, normal});
        }
        return m_closestHitFraction;
    }
};

// The sweep's counterpart of RayCallback, for the nearest hit alone. It also keeps the contact
// point, which can't be worked out from the fraction because that gives the sphere's centre.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl& Physics;
    uint32_t LayerMask;
    bool QueryTriggers;
    ColliderState* Hit = nullptr;
    btVector3 Normal{0, 1, 0};
    btVector3 Point{0, 0, 0};

    SweepCallback(const Impl& physics, uint32_t layerMask, bool queryTriggers)
        : Physics(physics), LayerMask(layerMask), QueryTriggers(queryTriggers) {
        m_collisionFilterGroup = QUERY_GROUP;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return GroupsMatch(*proxy, m_collisionFilterGroup, m_collisionFilterMask) &&
               ObjectPasses(*static_cast<const btCollisionObject*>(proxy->m_clientObject), LayerMask,
                            QueryTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = Physics.ResolveCollider(r.m_hitCollisionObject, child);
        // As with rays, a child that doesn't qualify leaves the fraction unchanged and the sweep
        // goes on past it.
        if (!c || !Impl::Passes(*c, LayerMask, QueryTriggers)) return m_closestHitFraction;
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            Hit = c;
            Point = r.m_hitPointLocal;  // a sweep reports its point in world space
            Normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

// Collects what Bullet's contact test finds for OverlapSphere. It shares the list and the mark
// with the direct measurements there, so a collider found by both is listed once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const Impl& Physics;
    const btCollisionObject* Query;
    uint32_t LayerMask;
    bool QueryTriggers;
    uint32_t Mark;
    std::vector<Collider*>& Out;

    OverlapCallback(const Impl& physics, const btCollisionObject* query, uint32_t layerMask,
                    bool queryTriggers, uint32_t mark, std::vector<Collider*>& out)
        : Physics(physics),
          Query(query),
          LayerMask(layerMask),
          QueryTriggers(queryTriggers),
          Mark(mark),
          Out(out) {
        m_collisionFilterGroup = QUERY_GROUP;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return GroupsMatch(*proxy, m_collisionFilterGroup, m_collisionFilterMask) &&
               ObjectPasses(*static_cast<const btCollisionObject*>(proxy->m_clientObject), LayerMask,
                            QueryTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points whose surfaces are still slightly apart; those don't count as
        // an overlap.
        if (point.getDistance() > 1e-4f) return 0;
        // Bullet may pass the two objects in either order, so the query is recognised by its
        // address, and the index used below must come from the other side.
        bool firstIsQuery = w0->getCollisionObject() == Query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        // A compound's child arrives with its own shape; a height field's
        // or mesh's as a loose triangle, which belongs to the object.
        auto* c = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = Physics.ResolveCollider(other->getCollisionObject(), firstIsQuery ? index1 : index0);
        // A mesh can report many triangles for one collider; after the first, the mark turns the
        // rest away.
        if (!c || c->QueryMark == Mark || !Impl::Passes(*c, LayerMask, QueryTriggers)) return 0;
        c->QueryMark = Mark;
        Out.push_back(c->Owner);
        return 0;
    }
};

// What an overlap query counts as touching: surfaces at most this far apart.
constexpr btScalar OVERLAP_SLOP = 1e-4f;

// The signed distance from `point` (in the shape's own frame) to the surface of
// a sphere, box or capsule, as Bullet sees them (a box's edges rounded by its
// margin). False for any other shape.
bool PrimitiveDistance(const btCollisionShape& shape, const btVector3& point, btScalar& distance) {
    // Negative inside, zero on the surface, positive outside. For a sphere of radius 2, a point 3
    // from its centre gives 1 and the centre itself -2.
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            distance = point.length() - static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // Per axis, how far the point lies beyond the box's core, which is the box less its
            // margin. With a core of 0.96 and margin 0.04, the point (2, 0, 0) gives (1.04, -0.96,
            // -0.96) and so a distance of 1.04 - 0.04 = 1.
            btVector3 beyond = point.absolute() - box.getHalfExtentsWithoutMargin();
            btVector3 outside = beyond;
            outside.setMax(btVector3(0, 0, 0));
            // Counts only when the point is within the core on all axes: the largest component is
            // then the nearest face. At the centre of that same box it is -0.96, making the
            // distance -1.
            btScalar inside = std::min(beyond[beyond.maxAxis()], btScalar(0));
            distance = outside.length() + inside - box.getMargin();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            int up = capsule.getUpAxis();
            btVector3 onAxis(0, 0, 0);
            // The nearest point on the capsule's inner segment; the surface is one radius away
            // from it. With half height 1 and radius 0.5, a point 2 up the axis is clamped to 1
            // and lies 0.5 outside.
            onAxis[up] = btClamped(point[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            distance = (point - onAxis).length() - capsule.getRadius();
            return true;
        }
        default:
            return false;
    }
}

// The objects whose bounds meet a box and that may hold a collider the query
// wants, in the broadphase's order.
struct BoundsGather : btBroadphaseAabbCallback {
    uint32_t LayerMask;
    bool QueryTriggers;
    std::vector<const btCollisionObject*>& Out;
    BoundsGather(uint32_t layerMask, bool queryTriggers, std::vector<const btCollisionObject*>& out)
        : LayerMask(layerMask), QueryTriggers(queryTriggers), Out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The full mask accepts any group, which leaves the decision to the object's own mask.
        if (GroupsMatch(*proxy, QUERY_GROUP, btBroadphaseProxy::AllFilter)) {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (ObjectPasses(*object, LayerMask, QueryTriggers)) Out.push_back(object);
        }
        return true;
    }
};

// Needs a direction of unit length, otherwise Distance isn't in world units. With near = 19, far =
// 31 and a fraction of 0.25, the distance from the caller's origin is 19 + 0.25 * 12 = 22.
RaycastHit MakeHit(const RayHitRecord& r, glm::vec3 origin, glm::vec3 direction, float near, float far) {
    RaycastHit hit;
    hit.Distance = near + r.Fraction * (far - near);
    hit.Point = origin + direction * hit.Distance;
    glm::vec3 n = ToGlm(r.Normal);
    // A normal too short to normalize becomes zero instead of NaN.
    hit.Normal = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0.f);
    hit.HitCollider = Handle<Collider>(r.Collider->Owner);
    return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, bool queryTriggers) {
    // Comes before the clipping, which reads the bounds of the world: a collider moved since the
    // last step could otherwise lie outside the clipped segment.
    impl->SyncForQuery();
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return false;
    // From here on, distances along the ray are in world units, as maxDistance is.
    direction /= length;
    float near, far;
    if (!ClipToWorld(impl->broadphase, origin, direction, maxDistance, 0.f, near, far)) return false;
    RayCallback callback(*impl, layerMask, queryTriggers, false);
    impl->dynamics.rayTest(ToBt(origin + direction * near), ToBt(origin + direction * far), callback);
    if (callback.Hits.empty()) return false;
    hit = MakeHit(callback.Hits.front(), origin, direction, near, far);
    return true;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                           bool queryTriggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, ignored, queryTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool queryTriggers) {
    impl->SyncForQuery();
    std::vector<RaycastHit> hits;
    float length = glm::length(direction);
    // Invalid input gives an empty list, just like a ray that hits nothing.
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return hits;
    direction /= length;
    float near, far;
    if (!ClipToWorld(impl->broadphase, origin, direction, maxDistance, 0.f, near, far)) return hits;
    RayCallback callback(*impl, layerMask, queryTriggers, true);
    impl->dynamics.rayTest(ToBt(origin + direction * near), ToBt(origin + direction * far), callback);
    // One hit per collider (a mesh reports every triangle crossed): the nearest.
    auto& records = callback.Hits;
    // With the nearest first, the first record of a collider is the one to keep. The stable sort
    // leaves hits at equal fractions in the order Bullet reported them.
    std::stable_sort(records.begin(), records.end(),
                     [](const RayHitRecord& a, const RayHitRecord& b) { return a.Fraction < b.Fraction; });
    // A fresh number makes the marks of earlier queries stale, so none need resetting. Records A
    // 0.2, B 0.3, A 0.5 come out as A 0.2, B 0.3.
    uint32_t mark = ++impl->queryMark;
    for (const RayHitRecord& r : records) {
        if (r.Collider->QueryMark == mark) continue;
        r.Collider->QueryMark = mark;
        hits.push_back(MakeHit(r, origin, direction, near, far));
    }
    return hits;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              uint32_t layerMask, RaycastHit& hit, bool queryTriggers) {
    impl->SyncForQuery();
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
    direction /= length;
    float near, far;
    // The bounds grow by the radius because the centre can pass outside them by that much and the
    // sphere still touch something.
    if (!ClipToWorld(impl->broadphase, origin, direction, maxDistance, radius, near, far)) return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin + direction * near));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * far));
    SweepCallback callback(*impl, layerMask, queryTriggers);
    impl->dynamics.convexSweepTest(&sphere, from, to, callback);
    if (!callback.Hit) return false;
    // Goes through MakeHit for the distance, which is how far the centre travels before contact,
    // and for the normal.
    RayHitRecord record{callback.Hit, callback.m_closestHitFraction, callback.Normal};
    hit = MakeHit(record, origin, direction, near, far);
    // The point where the sphere touches, not its centre.
    hit.Point = ToGlm(callback.Point);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                                   bool queryTriggers) {
    impl->SyncForQuery();
    std::vector<Collider*> found;
    if (!(radius > 0.f)) return found;
    btVector3 c = ToBt(center);
    btVector3 reach(radius, radius, radius);
    // A buffer kept between queries to spare an allocation; its contents are meaningless once this
    // call returns.
    std::vector<const btCollisionObject*>& candidates = impl->queryObjects;
    candidates.clear();
    BoundsGather gather(layerMask, queryTriggers, candidates);
    impl->broadphase.aabbTest(c - reach, c + reach, gather);

    // One mark for the whole query, used by both the direct measurements and the contact callback.
    uint32_t mark = ++impl->queryMark;
    // Accepts null and repeated colliders without effect, so the callers below needn't check. The
    // filter runs again because a gathered body may hold shapes that don't qualify.
    auto take = [&](ColliderState* collider) {
        if (!collider || collider->QueryMark == mark || !Impl::Passes(*collider, layerMask, queryTriggers))
            return;
        collider->QueryMark = mark;
        found.push_back(collider->Owner);
    };
    // Spheres, boxes and capsules (every body's shapes) are measured directly;
    // height fields and meshes go through Bullet's contact test.
    btSphereShape sphere(radius);
    // A temporary object that isn't added to the world. It refers to the local sphere, so it must
    // not outlive it.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    OverlapCallback general(*impl, &query, layerMask, queryTriggers, mark, found);
    for (const btCollisionObject* object : candidates) {
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& frame = object->getWorldTransform();
        btScalar distance;
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool measured = true;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                // Moves the centre into the child's own frame, where PrimitiveDistance measures.
                // These transforms have no scale, so the distance stays comparable with the
                // radius.
                btVector3 local = (frame * compound->getChildTransform(i)).invXform(c);
                if (!PrimitiveDistance(*child, local, distance))
                    measured = false;
                else if (distance <= radius + OVERLAP_SLOP)
                    take(static_cast<ColliderState*>(child->getUserPointer()));
            }
            // One shape that can't be measured sends the whole compound through the contact test.
            // Children already taken carry the mark and aren't added again.
            if (!measured)
                impl->dynamics.contactPairTest(&query, const_cast<btCollisionObject*>(object), general);
        } else if (PrimitiveDistance(*shape, frame.invXform(c), distance)) {
            // The sphere reaches the surface if the centre is no farther from it than the radius:
            // radius 2 takes a collider at 1.5. One enclosing the centre has a negative distance
            // and passes as well.
            if (distance <= radius + OVERLAP_SLOP) {
                auto* collider = static_cast<ColliderState*>(shape->getUserPointer());
                // A shape without a user pointer is traced through its object, where -1 stands for
                // no particular child.
                take(collider ? collider : impl->ResolveCollider(object, -1));
            }
        } else {
            impl->dynamics.contactPairTest(&query, const_cast<btCollisionObject*>(object), general);
        }
    }
    return found;
}

}  // namespace engine
