/*
 * Builds small scenes in a fresh World, lets time run, and compares the collision and trigger
 * callbacks that arrived with an expected order. A Journal component appends lines such as
 * "CollisionEnter:Ground" to a string list that the test passes in by pointer. Lists covering a
 * longer contact are compared through Folded, so a long run of Stay lines counts as one entry.
 * Later scenes change colliders or objects in the middle of a run, first from the test body and
 * finally from inside a callback, where the order of components on one object matters.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

using Lines = std::vector<std::string>;

TEST(CollisionCallbacks, EnterStayExitInOrderWithTheFirstContact) {
    World world;
    Lines ballLines, groundLines;
    // The ground's top face lies at y = -0.5 + 0.5 = 0, so a ball dropped at x = 1, z = 2 should
    // first touch it near (1, 0, 2).
    GameObject* ground = Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundJournal = ground->AddComponent<Journal>(&groundLines);
    GameObject* ball = Ball(world, "Ball", {1, 2, 2});
    auto* ballJournal = ball->AddComponent<Journal>(&ballLines);

    RunSeconds(world, 1.f);
    ASSERT_FALSE(ballLines.empty());
    EXPECT_EQ(ballLines.front(), "CollisionEnter:Ground");
    const Collision& hit = ballJournal->lastEnter;
    EXPECT_EQ(hit.GetGameObject(), ground);
    // Ground has a collider but no body, so the ball's side gets a null Rigidbody here, while the
    // ground's side gets the ball's.
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
    ASSERT_GE(hit.ContactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).Point.x, 1.f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).Point.y, 0.f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).Point.z, 2.f, 0.02f);
    // Away from the other collider, toward this one: up for the ball...
    EXPECT_NEAR(hit.GetContact(0).Normal.y, 1.f, 1e-3f);
    EXPECT_GT(hit.RelativeVelocity.y, 4.f);  // the ground came up at it at about 6 m/s
    // ...down for the ground, which sees the ball's body.
    EXPECT_NEAR(groundJournal->lastEnter.GetContact(0).Normal.y, -1.f, 1e-3f);
    EXPECT_EQ(groundJournal->lastEnter.GetRigidbody(), ball->GetComponent<Rigidbody>());

    // From y = 5 the ball falls only about 5 cm in the next 0.1 s, so it cannot land again and add
    // a second Enter after the Exit.
    ball->GetTransform().SetPosition({1, 5, 2});  // lifted clear
    RunSeconds(world, 0.1f);
    EXPECT_EQ(Folded(ballLines),
              (Lines{"CollisionEnter:Ground", "CollisionStay:Ground", "CollisionExit:Ground"}));
    EXPECT_EQ(Folded(groundLines),
              (Lines{"CollisionEnter:Ball", "CollisionStay:Ball", "CollisionExit:Ball"}));
}

TEST(CollisionCallbacks, ReachTheTouchingChildAndItsBodysObjectButNotOtherChildren) {
    World world;
    Lines ground, crate, low, high;
    Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<Journal>(&ground);
    GameObject* root = world.CreateGameObject("Crate");
    root->GetTransform().SetPosition({0, 3, 0});
    // With rotation free, the two-sphere crate could tip over and bring High down to the ground,
    // which would break the expectation that High stays silent.
    root->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    root->AddComponent<Journal>(&crate);
    for (auto [name, y, lines] : {std::tuple{"Low", -1.f, &low}, std::tuple{"High", 1.f, &high}}) {
        GameObject* child = world.CreateGameObject(name, &root->GetTransform());
        // Low starts at world y = 2 and High at 4. At rest the root is at 1.5, so High's centre is
        // at 2.5 and its underside at 2, well clear of the ground.
        child->GetTransform().SetLocalPosition({0, y, 0});
        child->AddComponent<SphereCollider>()->SetRadius(0.5f);
        child->AddComponent<Journal>(lines);
    }

    RunSeconds(world, 2.f);
    EXPECT_NEAR(root->GetTransform().Position().y, 1.5f, 0.03f);  // rests on its lower sphere
    ASSERT_FALSE(ground.empty());
    // The ground is told the name of the child that holds the touching collider, not that of the
    // root that holds the body.
    EXPECT_EQ(ground.front(), "CollisionEnter:Low");
    ASSERT_FALSE(crate.empty());
    // The root has no collider of its own; the callback reaches it because the touching child
    // belongs to its Rigidbody.
    EXPECT_EQ(crate.front(), "CollisionEnter:Ground");
    ASSERT_FALSE(low.empty());
    EXPECT_EQ(low.front(), "CollisionEnter:Ground");
    EXPECT_TRUE(high.empty());
}

TEST(TriggerCallbacks, KinematicBodyThroughAStaticTrigger) {
    World world;
    Lines zone, mover;
    GameObject* trigger = Box(world, "Zone", {0, 0, 0}, {2, 2, 2});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    trigger->AddComponent<Journal>(&zone);
    GameObject* body = Ball(world, "Mover", {-3, 0, 0});
    // A kinematic body ignores gravity, so the Translate calls below are its sole source of
    // motion.
    body->GetComponent<Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<Journal>(&mover);

    for (int i = 0; i < 60; ++i) {  // -3 to +3 in a second
        // A ball of radius 0.5 overlaps the zone, 1 wide on either side of the origin, from about
        // x = -1.5 to 1.5. That is roughly half of the 60 ticks, leaving many steps for Stay.
        body->GetTransform().Translate({0.1f, 0, 0});
        world.Tick(FRAME);
    }
    EXPECT_EQ(Folded(zone), (Lines{"TriggerEnter:Mover", "TriggerStay:Mover", "TriggerExit:Mover"}));
    EXPECT_EQ(Folded(mover), (Lines{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));

    // Leaving the simulation ends the overlap without an exit; coming back enters anew.
    zone.clear();
    body->GetTransform().SetPosition({0, 0, 0});
    RunSeconds(world, 0.1f);
    // Disabling the collider while it overlaps takes it out of the simulation, so the list goes
    // from Stay straight to a second Enter once it is enabled again.
    body->GetComponent<SphereCollider>()->SetEnabled(false);
    RunSeconds(world, 0.1f);
    body->GetComponent<SphereCollider>()->SetEnabled(true);
    RunSeconds(world, 0.1f);
    EXPECT_EQ(Folded(zone),
              (Lines{"TriggerEnter:Mover", "TriggerStay:Mover", "TriggerEnter:Mover", "TriggerStay:Mover"}));
}

TEST(TriggerCallbacks, DynamicBodyFallsThroughATrigger) {
    World world;
    Lines zone;
    GameObject* trigger = Box(world, "Zone", {0, 0, 0}, {4, 1, 4});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    trigger->AddComponent<Journal>(&zone);
    GameObject* ball = Ball(world, "Ball", {0, 3, 0});
    // Unhindered, 1.5 s of falling covers about 11 m, far past the zone's lower face at y = -0.5,
    // so the exit falls within the run.
    RunSeconds(world, 1.5f);
    EXPECT_LT(ball->GetTransform().Position().y, -2.f);
    EXPECT_EQ(Folded(zone), (Lines{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
}

TEST(TriggerCallbacks, ABodysColliderTurnedTriggerStopsBlocking) {
    World world;
    Lines ground;
    Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<Journal>(&ground);
    GameObject* ball = Ball(world, "Ball", {0, 0.6f, 0});
    RunSeconds(world, 0.5f);
    ASSERT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
    // The ball is already resting when its collider changes kind, so the current contact has to
    // end as a collision before the same pair can start again as a trigger overlap.
    ball->GetComponent<SphereCollider>()->SetIsTrigger(true);
    RunSeconds(world, 1.f);
    EXPECT_LT(ball->GetTransform().Position().y, -2.f);
    // Ground is not a trigger itself, yet it gets the trigger callbacks, because one trigger in
    // the pair is enough.
    EXPECT_EQ(Folded(ground), (Lines{"CollisionEnter:Ball", "CollisionStay:Ball", "CollisionExit:Ball",
                                     "TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
}

TEST(CollisionCallbacks, TwoStaticCollidersNeverReport) {
    World world;
    Lines a, b;
    Box(world, "A", {0, 0, 0}, {2, 2, 2})->AddComponent<Journal>(&a);
    GameObject* other = Box(world, "B", {3, 0, 0}, {2, 2, 2});
    other->GetComponent<BoxCollider>()->SetIsTrigger(true);
    other->AddComponent<Journal>(&b);
    world.Tick(FRAME);
    // B now spans x = -0.5 to 1.5 and overlaps A, which spans -1 to 1. Neither has a body, so even
    // B being a trigger produces no callback.
    other->GetTransform().SetPosition({0.5f, 0, 0});  // moved into A
    RunSeconds(world, 0.5f);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
}

namespace {

// On its first collision: destroys the other object at once and switches its
// own object off.
class Wrecker : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        // The collision being reported involves the object destroyed here, so the physics code
        // must cope with a collider vanishing while it is still delivering callbacks.
        if (GameObject* other = c.GetGameObject()) GetWorld().DestroyImmediate(other);
        // Switching the object off must also stop delivery to components that come later on it,
        // and it keeps calls at 1.
        GetGameObject().SetActive(false);
    }
    int calls = 0;
};

}  // namespace

TEST(CollisionCallbacks, CallbacksThatDestroyOrDeactivateAreSafe) {
    World world;
    Lines ground, after, bystander;
    Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<Journal>(&ground);
    GameObject* wrecker = Ball(world, "Wrecker", {0, 2, 0});
    auto* wreck = wrecker->AddComponent<Wrecker>();
    wrecker->AddComponent<Journal>(&after);                   // comes after the wrecker on the same object
    // Both balls start at the same height, so the ground is destroyed while a second contact with
    // it may still be waiting for delivery. What that Journal hears is not checked.
    GameObject* other = Ball(world, "Bystander", {3, 2, 0});  // lands in the same step
    other->AddComponent<Journal>(&bystander);

    RunSeconds(world, 1.5f);
    EXPECT_EQ(wreck->calls, 1);
    EXPECT_TRUE(after.empty());  // its object was switched off first
    EXPECT_EQ(world.Find("Ground"), nullptr);
    EXPECT_FALSE(wrecker->ActiveInHierarchy());
    EXPECT_LT(other->GetTransform().Position().y, -1.f);  // no ground left to stand on
    // The wrecker's inactive object no longer counts as simulated, which leaves the bystander's
    // body.
    EXPECT_EQ(world.GetPhysics().SimulatedBodyCount(), 1);
}
