/*
 * Checks the ways to stop two colliders from colliding: by collider pair, by layer pair, and by
 * moving an object to an ignored layer. A parameterized test builds one scene of two stacked
 * floors and a ball, and each case supplies a function that applies its setting either before the
 * drop or once the ball rests on the upper floor. The ball must then fall past that floor and land
 * on the lower one, with a matching callback list. A separate test reads the settings back, undoes
 * them and confirms that the pair collides again.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

// A ball on the Creature layer above an Upper floor (Terrain) and, lower
// down, a Lower floor (Building). Each case makes the ball ignore Upper in
// its own way, before the drop or while resting on it.
struct FilterCase {
    // Used as the suffix of the generated test name, so it has to be unique among the cases and
    // made of characters that gtest accepts in a name.
    const char* name;
    // A plain function pointer, so the lambdas that fill it cannot capture; what they need comes
    // in through the parameters.
    void (*ignore)(World&, GameObject& ball, GameObject& upper);
    bool whileResting;
};

class IgnoredFloor : public ::testing::TestWithParam<FilterCase> {};

}  // namespace

TEST_P(IgnoredFloor, BallPassesThroughWithoutCallbacksAndLandsBelow) {
    const FilterCase& c = GetParam();
    World world;
    std::vector<std::string> lines;
    // Upper's top is at y = 0 and Lower's at -5.5 + 0.5 = -5. A ball of radius 0.5 therefore rests
    // at 0.5 on the first and at -4.5 on the second.
    GameObject* upper = Box(world, "Upper", {0, -0.5f, 0}, {10, 1, 10}, Layers::Terrain);
    Box(world, "Lower", {0, -5.5f, 0}, {10, 1, 10}, Layers::Building);
    GameObject* ball = Ball(world, "Ball", {0, 2, 0});
    ball->SetLayer(Layers::Creature);
    // Settling first creates a live contact with Upper, so the setting has to end an existing pair
    // and not merely prevent a new one.
    if (c.whileResting) {
        RunSeconds(world, 1.f);
        ASSERT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
    }
    // Added after the settling time, so the Enter for Upper is not recorded and a resting case
    // starts its list with the Exit.
    ball->AddComponent<Journal>(&lines);
    c.ignore(world, *ball, *upper);
    // Falling from y = 2 to -4.5 takes about 1.2 s, which leaves more than a second to settle on
    // Lower.
    RunSeconds(world, 2.5f);
    EXPECT_NEAR(ball->GetTransform().Position().y, -4.5f, 0.03f);
    // A pair that stops colliding while touching ends with an exit.
    std::vector<std::string> expected = {"CollisionEnter:Lower", "CollisionStay:Lower"};
    // In the cases that start in the air, Upper must not appear at all, since the ball never
    // collides with it.
    if (c.whileResting) expected.insert(expected.begin(), "CollisionExit:Upper");
    EXPECT_EQ(Folded(lines), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IgnoredFloor,
    ::testing::Values(FilterCase{"ColliderPair",
                                 [](World& w, GameObject& ball, GameObject& upper) {
                                     w.GetPhysics().IgnoreCollision(*ball.GetComponent<Collider>(),
                                                                    *upper.GetComponent<Collider>());
                                     // Kept while the ball is switched off and on again.
                                     ball.SetActive(false);
                                     // The ignored pair has to outlast the ball leaving and
                                     // re-entering the simulation; if it were dropped, the ball
                                     // would stop on Upper.
                                     ball.SetActive(true);
                                 },
                                 false},
                      FilterCase{"ColliderPairWhileResting",
                                 [](World& w, GameObject& ball, GameObject& upper) {
                                     w.GetPhysics().IgnoreCollision(*ball.GetComponent<Collider>(),
                                                                    *upper.GetComponent<Collider>());
                                 },
                                 true},
                      FilterCase{"LayerMatrix",
                                 [](World& w, GameObject&, GameObject&) {
                                     w.GetPhysics().IgnoreLayerCollision(Layers::Terrain, Layers::Creature);
                                 },
                                 false},
                      FilterCase{"LayerMatrixWhileResting",
                                 [](World& w, GameObject&, GameObject&) {
                                     // The layers are named in the opposite order to the case
                                     // above, so both orders must mean the same pair.
                                     w.GetPhysics().IgnoreLayerCollision(Layers::Creature, Layers::Terrain);
                                 },
                                 true},
                      FilterCase{"MovedToAnIgnoredLayerWhileResting",
                                 [](World& w, GameObject& ball, GameObject&) {
                                     // The ball is still on Creature at this point, so this call
                                     // alone changes nothing for it. The layer change on the next
                                     // line is what must end the contact.
                                     w.GetPhysics().IgnoreLayerCollision(Layers::Terrain, Layers::Projectile);
                                     ball.SetLayer(Layers::Projectile);
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionFilter, IgnoreSettingsReadBackAndUndo) {
    World world;
    PhysicsWorld& physics = world.GetPhysics();
    GameObject* a = Box(world, "A", {0, 0, 0}, {1, 1, 1});
    GameObject* b = Ball(world, "B", {0, 3, 0});
    Collider& ca = *a->GetComponent<Collider>();
    Collider& cb = *b->GetComponent<Collider>();

    EXPECT_FALSE(physics.GetIgnoreLayerCollision(Layers::Enemy, Layers::Terrain));
    physics.IgnoreLayerCollision(Layers::Enemy, Layers::Terrain);
    // Set as (Enemy, Terrain) and read as (Terrain, Enemy): the setting is symmetric. The next
    // check shows that another layer paired with Enemy is untouched.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Layers::Terrain, Layers::Enemy));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(Layers::Enemy, Layers::Building));
    // Passing false as the last argument clears the ignore flag again.
    physics.IgnoreLayerCollision(Layers::Enemy, Layers::Terrain, false);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(Layers::Enemy, Layers::Terrain));

    physics.IgnoreCollision(ca, cb);
    EXPECT_TRUE(physics.GetIgnoreCollision(cb, ca));
    physics.IgnoreCollision(ca, cb, false);
    EXPECT_FALSE(physics.GetIgnoreCollision(ca, cb));
    // Reading back false is not enough, so the ball is dropped too. A's top is at 0.5, and the
    // ball of radius 0.5 comes to rest at 1.
    RunSeconds(world, 1.5f);
    EXPECT_NEAR(b->GetTransform().Position().y, 1.f, 0.03f);  // collides again
}
