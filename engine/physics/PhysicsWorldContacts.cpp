// Which colliders may touch (the layer matrix, ignored pairs, Unity's
// at-least-one-body rule), which touched during a step, and the collision and
// trigger callbacks that follow from it.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace detail;

namespace {

// Unity's contact offset: shapes closer than this count as touching.
constexpr float CONTACT_OFFSET = 0.01f;

// Puts the smaller index in the high half, so the order of the arguments doesn't matter: indices 7
// and 3 give (3 << 32) | 7 either way. Setting, clearing and looking up an ignored pair must all
// build their key like this.
uint64_t IgnoreKey(const Collider& a, const Collider& b) {
    uint32_t x = a.Id().index, y = b.Id().index;
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

}  // namespace

// ---- filtering ---------------------------------------------------------------

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                             btBroadphaseProxy* proxy1) const {
    // Bullet asks as it adds a pair to its overlap cache, and an installed filter replaces its own
    // group and mask test. A pair already in the cache isn't asked about again, so a later change
    // of layers or ignored pairs doesn't reach it through here.
    return Owner->ObjectsMayCollide(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// Reads just the row of a's layer, so the matrix has to be kept symmetric: the answer must not
// depend on which collider Bullet happens to list first.
bool PhysicsWorld::Impl::CollidersMayCollide(const ColliderState& a, const ColliderState& b) const {
    // Objects on a layer outside 0..31 collide with nothing.
    if (a.Layer < 0 || a.Layer >= Layers::Count || !(layerMasks[a.Layer] & Layers::Bit(b.Layer)))
        return false;
    // The two flags spare the set lookup for colliders that are in no ignored pair. Both must be
    // set for a pair to be found, so adding a pair means flagging both of its colliders.
    if (a.Owner->inIgnoreList && b.Owner->inIgnoreList && ignoredPairs.count(IgnoreKey(*a.Owner, *b.Owner)))
        return false;
    return true;
}

// The user index tells what the user pointer points to, so the two must be set together. A body's
// object gives the body itself, a collider's own object the body it belongs to, or null for a
// static collider.
BodyState* PhysicsWorld::Impl::BodyOf(const btCollisionObject* object) const {
    if (object->getUserIndex() == KIND_BODY) return static_cast<BodyState*>(object->getUserPointer());
    if (object->getUserIndex() == KIND_COLLIDER)
        return static_cast<ColliderState*>(object->getUserPointer())->Body;
    return nullptr;
}

// Expects both objects to be tagged as a body or a collider, because below anything that isn't a
// body is read as a collider.
bool PhysicsWorld::Impl::ObjectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    BodyState* bodyA = BodyOf(&a);
    BodyState* bodyB = BodyOf(&b);
    if (!bodyA && !bodyB) return false;  // two static colliders never meet
    if (bodyA == bodyB) return false;    // nor does a body with its own triggers
    // The pair is worth tracking if any of its collider pairs may touch; the
    // compound child filter then sorts out the rest.
    auto collidersOf = [](const btCollisionObject& o,
                          const ColliderState*& single) -> const std::vector<ColliderState*>* {
        // Exactly one of the two results is set: the list for a body, or `single` for a collider
        // with an object of its own. A null list is what tells the code below to use the single
        // one.
        if (o.getUserIndex() == KIND_BODY) return &static_cast<BodyState*>(o.getUserPointer())->Shapes;
        single = static_cast<const ColliderState*>(o.getUserPointer());
        return nullptr;
    };
    const ColliderState* singleA = nullptr;
    const ColliderState* singleB = nullptr;
    const auto* listA = collidersOf(a, singleA);
    const auto* listB = collidersOf(b, singleB);
    auto anyWith = [&](const ColliderState& x, const std::vector<ColliderState*>* list,
                       const ColliderState* single) {
        if (!list) return CollidersMayCollide(x, *single);
        for (const ColliderState* y : *list)
            if (CollidersMayCollide(x, *y)) return true;
        return false;
    };
    // Stops at the first pair that may touch. A body with 3 shapes against a static collider takes
    // at most 3 tests, and a body without shapes meets nothing, since its loop doesn't run.
    if (!listA) return anyWith(*singleA, listB, singleB);
    for (const ColliderState* x : *listA)
        if (anyWith(*x, listB, singleB)) return true;
    return false;
}

// Finds the collider behind a hit or contact. For a compound the child index is used directly in
// Shapes, so Shapes must keep the order of the compound's children: index 2 is the third entry of
// both. Index -1, meaning no child was named, falls back to the first shape.
ColliderState* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == KIND_COLLIDER) return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() != KIND_BODY) return nullptr;
    const BodyState& b = *static_cast<const BodyState*>(object->getUserPointer());
    if (b.Shapes.empty()) return nullptr;
    if (b.Compound && childIndex >= 0 && childIndex < static_cast<int>(b.Shapes.size()))
        return b.Shapes[static_cast<size_t>(childIndex)];
    return b.Shapes.front();
}

bool PhysicsWorld::Impl::Passes(const ColliderState& c, uint32_t layerMask, bool queryTriggers) {
    if (c.Trigger && !queryTriggers) return false;
    return (layerMask & Layers::Bit(c.Layer)) != 0;
}

// ---- touching pairs --------------------------------------------------------------

namespace {

// Linear velocity only; spin adds nothing. A dynamic body gives its stored StepVelocity, because
// once the simulation has advanced, Bullet's own value already contains the solver's response to
// the contact.
glm::vec3 VelocityOf(const ColliderState& c) {
    if (!c.Body) return glm::vec3(0.f);
    if (c.Body->Owner->IsKinematic()) return ToGlm(c.Body->Body->getLinearVelocity());
    return c.Body->StepVelocity;
}

}  // namespace

// Turns Bullet's manifolds into one Touch per collider pair and leaves touchOrder as the sorted
// index into them, which DeliverCallbacks then compares with the last step's. Has to run after the
// simulation step, since it reads the impulses the solver applied.
void PhysicsWorld::Impl::GatherTouches() {
    touches.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A manifold exists as soon as two bounds overlap, so one without points is a near miss.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool awake = o0->isActive() || o1->isActive();
        // The search for an existing entry starts here and so covers this manifold's entries
        // alone, which keeps it short. Repeats from other manifolds are merged after sorting.
        size_t first = touches.size();
        for (int p = 0; p < points; ++p) {
            // With the offset at 0.01, a point 0.02 apart is dropped if its impulse is zero and
            // kept if it isn't. One at 0.005 is kept either way, as is any negative distance,
            // which means penetration.
            const btManifoldPoint& point = m->getContactPoint(p);
            // Touching: within the contact offset, or close enough that the
            // solver already had to stop them this step.
            if (point.getDistance() > CONTACT_OFFSET && point.getAppliedImpulse() <= 0) continue;
            // The point's indices name the child shapes that met, so one compound body can yield
            // several collider pairs from a single manifold.
            ColliderState* a = ResolveCollider(o0, point.m_index0);
            ColliderState* b = ResolveCollider(o1, point.m_index1);
            // Serial 0 is also what SerialOf returns for a collider without state, so it can't
            // identify one side of a pair.
            if (!a || !b || a == b || a->Serial == 0 || b->Serial == 0) continue;
            // Bullet's normal lies on body 1 and points toward body 0.
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            // The lower serial becomes A, so a pair has the same key in each step whatever order
            // Bullet lists it in: serials 9 and 4 give (4 << 32) | 9. The normal flips along with
            // the swap and so still points from B toward A.
            if (a->Serial > b->Serial) {
                std::swap(a, b);
                normal = -normal;
            }
            uint64_t key = (static_cast<uint64_t>(a->Serial) << 32) | b->Serial;
            Touch* t = nullptr;
            for (size_t k = first; k < touches.size(); ++k)
                if (touches[k].Key == key) t = &touches[k];
            if (!t) {
                // Growing the vector can move its entries, so the pointer is good just for this
                // point and is looked up again for the next.
                t = &touches.emplace_back();
                t->Key = key;
                // Handles rather than pointers, because the entry lives on into the next step's
                // callbacks, by which time either collider or body may be destroyed.
                t->A = Handle<Collider>(a->Owner);
                t->B = Handle<Collider>(b->Owner);
                t->BodyA = Handle<Rigidbody>(a->Body ? a->Body->Owner : nullptr);
                t->BodyB = Handle<Rigidbody>(b->Body ? b->Body->Owner : nullptr);
                t->SerialA = a->Serial;
                t->SerialB = b->Serial;
                t->Trigger = a->Trigger || b->Trigger;
                t->RelativeVelocity = VelocityOf(*b) - VelocityOf(*a);
            }
            t->Awake = t->Awake || awake;
            // Adds up the normal impulses; friction isn't included. The sum runs over all touching
            // points, even those past MAX_CONTACTS, whose positions are dropped below.
            t->ImpulseOnA += normal * point.getAppliedImpulse();
            if (t->ContactCount < MAX_CONTACTS) {
                glm::vec3 at =
                    (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
                t->Contacts[t->ContactCount++] = ContactPoint{at, normal, point.getDistance()};
            }
        }
    }

    // Sorted by key, one entry per collider pair (a pair can span manifolds).
    touchOrder.clear();
    // Sorts small key and index pairs and leaves the touches where they are. Equal keys fall back
    // to the index, so the entry found first leads its group and is the one merged into.
    for (size_t i = 0; i < touches.size(); ++i)
        touchOrder.emplace_back(touches[i].Key, static_cast<uint32_t>(i));
    std::sort(touchOrder.begin(), touchOrder.end());
    size_t kept = 0;
    for (size_t i = 0; i < touchOrder.size(); ++i) {
        // For keys 5, 5, 8 at indices 0, 3, 1 the result is (5, 0), (8, 1): touch 3 is folded into
        // touch 0 and stays in the vector with nothing referring to it. Relative velocity and the
        // trigger flag are those of the first entry.
        if (kept > 0 && touchOrder[kept - 1].first == touchOrder[i].first) {
            Touch& into = touches[touchOrder[kept - 1].second];
            const Touch& from = touches[touchOrder[i].second];
            into.Awake = into.Awake || from.Awake;
            into.ImpulseOnA += from.ImpulseOnA;
            for (int c = 0; c < from.ContactCount && into.ContactCount < MAX_CONTACTS; ++c)
                into.Contacts[into.ContactCount++] = from.Contacts[c];
            continue;
        }
        touchOrder[kept++] = touchOrder[i];
    }
    touchOrder.resize(kept);
}

// ---- callbacks ----------------------------------------------------------------------

namespace {

enum class Phase { Enter, Stay, Exit };

// A collider that is enabled but carries another serial than the one recorded fails too: it isn't
// the participant the pair was made with. For such pairs even the exit is dropped.
bool StillSimulated(const Collider* c, uint32_t serial) {
    return c && c->IsActiveAndEnabled() && PhysicsWorld::Impl::SerialOf(*c) == serial;
}

// Describes the pair as seen from one side: velocity is the other's minus its own, and impulse and
// normals point toward itself. If B runs into a resting A at 5 along x, A is told (5, 0, 0) and B
// (-5, 0, 0). An exit has no contacts, and its velocity and impulse are from the last step that
// touched.
void FillCollision(Collision& out, const Touch& t, bool sideA, Phase phase) {
    out.OtherCollider = sideA ? t.B : t.A;
    out.OtherRigidbody = sideA ? t.BodyB : t.BodyA;
    out.RelativeVelocity = sideA ? t.RelativeVelocity : -t.RelativeVelocity;
    out.Impulse = sideA ? t.ImpulseOnA : -t.ImpulseOnA;
    out.Contacts.clear();
    if (phase == Phase::Exit) return;
    for (int i = 0; i < t.ContactCount; ++i) {
        // A copy, because the touch must keep its normals toward A for the other side's turn.
        ContactPoint p = t.Contacts[i];
        if (!sideA) p.Normal = -p.Normal;
        out.Contacts.push_back(p);
    }
}

}  // namespace

uint32_t PhysicsWorld::Impl::SerialOf(const Collider& collider) {
    return collider.state ? collider.state->Serial : 0;
}

template <class Call>
void PhysicsWorld::Impl::DeliverTo(const Handle<GameObject>& target, Call&& call) {
    // Also the way out for the empty second slot in DeliverCallbacks' target table.
    GameObject* object = target.Get();
    if (!object || !object->ActiveInHierarchy()) return;
    // A snapshot: callbacks may add, remove or destroy components.
    size_t start = recipients.size();
    for (auto& c : object->Components())
        recipients.emplace_back(c.get());
    // Each handle is resolved, and its component's state checked, right before its own call, so
    // one that an earlier callback destroyed or disabled is passed over. Components added
    // meanwhile aren't in the snapshot and wait for a later event.
    for (size_t i = start; i < recipients.size(); ++i) {
        Component* c = recipients[i].Get();
        if (c && c->IsActiveAndEnabled()) call(*c);
    }
    recipients.resize(start);
}

// Needs GatherTouches to have run for this step. Both lists are sorted by key without repeats, so
// one pass over them is enough: keys 2, 5 now against 2, 7 before give a stay for 2, an enter for
// 5 and an exit for 7.
void PhysicsWorld::Impl::DeliverCallbacks() {
    // Merge this step's pairs with the last step's: new ones enter, kept ones
    // stay, missing ones exit. Events are fixed before any callback runs.
    events.clear();
    size_t i = 0, j = 0;
    while (i < touchOrder.size() || j < previousOrder.size()) {
        if (j == previousOrder.size() ||
            (i < touchOrder.size() && touchOrder[i].first < previousOrder[j].first)) {
            events.push_back({static_cast<int>(Phase::Enter), &touches[touchOrder[i++].second]});
        } else if (i == touchOrder.size() || previousOrder[j].first < touchOrder[i].first) {
            events.push_back({static_cast<int>(Phase::Exit), &previousTouches[previousOrder[j++].second]});
        } else {
            const Touch& t = touches[touchOrder[i].second];
            const Touch& before = previousTouches[previousOrder[j].second];
            if (t.Trigger != before.Trigger) {  // a collider became (or stopped being) a trigger
                // Each event takes its kind of callback from its own touch, so a pair that turns
                // into a trigger gets OnCollisionExit first and then OnTriggerEnter.
                events.push_back({static_cast<int>(Phase::Exit), &before});
                events.push_back({static_cast<int>(Phase::Enter), &t});
            } else if (t.Awake) {
                events.push_back({static_cast<int>(Phase::Stay), &t});  // sleeping pairs stay silent
            }
            ++i;
            ++j;
        }
    }

    // Events point into touches and previousTouches, so neither vector may change until this loop
    // is done. They arrive in key order, that is by serial, not by the time of impact.
    for (auto& [phaseValue, touch] : events) {
        const Touch& t = *touch;
        Phase phase = static_cast<Phase>(phaseValue);
        Collider* a = t.A.Get();
        Collider* b = t.B.Get();
        // Skip pairs whose collider left the simulation since (an earlier
        // callback may have disabled or destroyed it).
        if (!StillSimulated(a, t.SerialA) || !StillSimulated(b, t.SerialB)) continue;
        // Both sides hear of the pair even if the first side's callbacks
        // switch something off.
        Handle<GameObject> targets[2][2] = {
            {Handle<GameObject>(&a->GetGameObject()), Handle<GameObject>(nullptr)},
            {Handle<GameObject>(&b->GetGameObject()), Handle<GameObject>(nullptr)}};
        // The body's object is added only when it differs from the collider's; otherwise its
        // components would be called twice for one event.
        if (Rigidbody* body = t.BodyA.Get(); body && &body->GetGameObject() != &a->GetGameObject())
            targets[0][1] = Handle<GameObject>(&body->GetGameObject());
        if (Rigidbody* body = t.BodyB.Get(); body && &body->GetGameObject() != &b->GetGameObject())
            targets[1][1] = Handle<GameObject>(&body->GetGameObject());

        for (int side = 0; side < 2; ++side) {
            const Handle<Collider>& other = side == 0 ? t.B : t.A;
            if (t.Trigger) {
                for (auto& target : targets[side])
                    DeliverTo(target, [&](Component& c) {
                        // Looked up again for each component, since the one before may have
                        // destroyed the other collider.
                        Collider* o = other.Get();
                        if (!o) return;
                        if (phase == Phase::Enter)
                            c.OnTriggerEnter(*o);
                        else if (phase == Phase::Stay)
                            c.OnTriggerStay(*o);
                        else
                            c.OnTriggerExit(*o);
                    });
            } else {
                // One shared object, filled again for each side, so its contents hold only for the
                // duration of the callbacks.
                Collision& collision = scratchCollision;
                FillCollision(collision, t, side == 0, phase);
                for (auto& target : targets[side])
                    DeliverTo(target, [&](Component& c) {
                        if (phase == Phase::Enter)
                            c.OnCollisionEnter(collision);
                        else if (phase == Phase::Stay)
                            c.OnCollisionStay(collision);
                        else
                            c.OnCollisionExit(collision);
                    });
            }
        }
    }
    events.clear();
    // The order holds indices into the touches, so the two must be swapped together. The old
    // buffers are cleared and reused by the next GatherTouches.
    previousTouches.swap(touches);
    previousOrder.swap(touchOrder);
}

}  // namespace engine
