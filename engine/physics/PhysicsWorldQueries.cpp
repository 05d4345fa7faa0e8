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
    if (object.getUserIndex() == KIND_BODY)
        for (const ColliderState* c : static_cast<const BodyState*>(object.getUserPointer())->Shapes)
            if (Impl::Passes(*c, layerMask, queryTriggers)) return true;
    return false;
}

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
        float lo = min[axis] - margin - 1.f, hi = max[axis] + margin + 1.f;
        float o = origin[axis], d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        near = std::max(near, std::min(t1, t2));
        far = std::min(far, std::max(t1, t2));
    }
    return far >= near && std::isfinite(far);
}

struct RayHitRecord {
    ColliderState* Collider;
    float Fraction;
    btVector3 Normal;
};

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
        ColliderState* c = Physics.ResolveCollider(r.m_collisionObject, child);
        if (!c || !Impl::Passes(*c, LayerMask, QueryTriggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (All) {
            Hits.push_back({c, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            Hits.assign(1, {c, r.m_hitFraction, normal});
        }
        return m_closestHitFraction;
    }
};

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
        if (point.getDistance() > 1e-4f) return 0;
        bool firstIsQuery = w0->getCollisionObject() == Query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        // A compound's child arrives with its own shape; a height field's
        // or mesh's as a loose triangle, which belongs to the object.
        auto* c = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = Physics.ResolveCollider(other->getCollisionObject(), firstIsQuery ? index1 : index0);
        if (!c || c->QueryMark == Mark || !Impl::Passes(*c, LayerMask, QueryTriggers)) return 0;
        c->QueryMark = Mark;
        Out.push_back(c->Owner);
        return 0;
    }
};

RaycastHit MakeHit(const RayHitRecord& r, glm::vec3 origin, glm::vec3 direction, float near, float far) {
    RaycastHit hit;
    hit.Distance = near + r.Fraction * (far - near);
    hit.Point = origin + direction * hit.Distance;
    glm::vec3 n = ToGlm(r.Normal);
    hit.Normal = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0.f);
    hit.HitCollider = Handle<Collider>(r.Collider->Owner);
    return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, bool queryTriggers) {
    impl->SyncForQuery();
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return false;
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
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return hits;
    direction /= length;
    float near, far;
    if (!ClipToWorld(impl->broadphase, origin, direction, maxDistance, 0.f, near, far)) return hits;
    RayCallback callback(*impl, layerMask, queryTriggers, true);
    impl->dynamics.rayTest(ToBt(origin + direction * near), ToBt(origin + direction * far), callback);
    // One hit per collider (a mesh reports every triangle crossed): the nearest.
    auto& records = callback.Hits;
    std::stable_sort(records.begin(), records.end(),
                     [](const RayHitRecord& a, const RayHitRecord& b) { return a.Fraction < b.Fraction; });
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
    if (!ClipToWorld(impl->broadphase, origin, direction, maxDistance, radius, near, far)) return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin + direction * near));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * far));
    SweepCallback callback(*impl, layerMask, queryTriggers);
    impl->dynamics.convexSweepTest(&sphere, from, to, callback);
    if (!callback.Hit) return false;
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
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(*impl, &query, layerMask, queryTriggers, ++impl->queryMark, found);
    impl->dynamics.contactTest(&query, callback);
    return found;
}

}  // namespace engine
