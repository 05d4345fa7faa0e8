/*
 * Builds small physics worlds, steps them in fixed frames and checks where bodies end up and how
 * fast they move. The tests share one pattern: build a scene, set state through Rigidbody, tick,
 * then read the result from the Transform, which also exercises the copy from simulation back to
 * scene. Near comparisons leave room for the error of stepping and contacts. Exact ones serve
 * where nothing may move, or where two runs must match. No state passes between tests, because
 * each world is local to its test or helper.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/util/Random.h"

using namespace engine;
using namespace physics_test;

namespace {

struct LandingCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool terrain;
    bool bodyFirst;    // the Rigidbody added before the collider
    // Surface height plus the ball's radius. The box is 1 tall around y = 0, so its top is at 0.5
    // and the ball rests at 1; the terrain at 2 gives 2.5. The test never sets the radius, so
    // these numbers rely on a default of 0.5.
    float restHeight;  // of the ball's centre
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

}  // namespace

TEST_P(Landing, BallFallsAndComesToRestOnTheSurface) {
    const LandingCase& c = GetParam();
    World world;
    if (c.terrain)
        FlatTerrain(world, 20.f, 2.f);
    else
        Box(world, "Ground", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = world.CreateGameObject("Ball");
    ball->GetTransform().SetPosition({0.3f, 6, -0.2f});
    // Null here means the collider goes first and the body is added after it. Both orders must
    // give a body that collides.
    Rigidbody* body = c.bodyFirst ? ball->AddComponent<Rigidbody>() : nullptr;
    ball->AddComponent<SphereCollider>();
    if (!body) body = ball->AddComponent<Rigidbody>();

    // Free fall covers about 0.44 in 0.3 s, so a drop of 0.3 is reached even if the simulation
    // trails the frames by a step.
    RunSeconds(world, 0.3f);
    EXPECT_LT(ball->GetTransform().Position().y, 6.f - 0.3f);  // falling, written back to the transform
    // The fall of at most 5 units takes about one second; the rest of the time is for settling.
    RunSeconds(world, 3.7f);
    glm::vec3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.y, c.restHeight, 0.03f);
    // A flat surface gives no sideways push, so the ball must stay above the point where it was
    // dropped.
    EXPECT_NEAR(p.x, 0.3f, 0.05f);
    EXPECT_NEAR(p.z, -0.2f, 0.05f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Landing,
                         ::testing::Values(LandingCase{"Box", false, false, 1.f},
                                           LandingCase{"BoxBodyFirst", false, true, 1.f},
                                           LandingCase{"HeightField", true, false, 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The ball's position after one game second of flight, at a time scale and step.
glm::vec3 FlightAfterOneGameSecond(float timeScale, float fixedStep) {
    World world;
    world.GetTime().SetTimeScale(timeScale);
    world.GetTime().SetFixedDeltaTime(fixedStep);
    GameObject* ball = Ball(world, "Ball", {0, 100, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({3, 5, 0});
    // One game second lasts 1 / timeScale real seconds: 60 frames at scale 1, 600 at scale 0.1.
    // Rounding matters because the quotient can land just below the whole number, and a plain cast
    // would then lose a frame.
    int frames = static_cast<int>(std::lround(1.0 / (FRAME * timeScale)));
    for (int i = 0; i < frames; ++i)
        world.Tick(FRAME);
    return ball->GetTransform().Position();
}

}  // namespace

TEST(Rigidbody, SlowMotionWithAShorterStepFollowsTheSameTrajectoryPerGameSecond) {
    glm::vec3 normal = FlightAfterOneGameSecond(1.f, 0.02f);
    // Scale and step shrink together, so a step still comes every 0.02 real seconds, but one game
    // second now holds 500 steps instead of 50.
    glm::vec3 slow = FlightAfterOneGameSecond(0.1f, 0.002f);
    // Exact: x = 3, y = 100 + 5 - 9.81 / 2 = 100.095; the steps only round it.
    EXPECT_NEAR(normal.x, 3.f, 0.07f);
    EXPECT_NEAR(normal.y, 100.095f, 0.15f);
    // At speed 3 a step of 0.02 s covers 0.06, so the tolerance lets the coarser run be one whole
    // step ahead or behind.
    EXPECT_NEAR(slow.x, normal.x, 0.07f);
    EXPECT_NEAR(slow.y, normal.y, 0.15f);
}

TEST(Rigidbody, DeactivatedBodyLeavesTheSimulationAndComesBack) {
    World world;
    Box(world, "Ground", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = Ball(world, "Ball", {0, 5, 0});
    RunSeconds(world, 0.2f);
    // Only the ball counts; the ground has a collider but no Rigidbody.
    ASSERT_EQ(world.GetPhysics().SimulatedBodyCount(), 1);

    ball->SetActive(false);
    // Taken after the deactivation. A body that was still being stepped would drop to the ground
    // during the following second.
    float frozenAt = ball->GetTransform().Position().y;
    RunSeconds(world, 1.f);
    EXPECT_EQ(world.GetPhysics().SimulatedBodyCount(), 0);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, frozenAt);
    RaycastHit hit;
    // The ball stopped at about 4.8, straight above the ground's centre, so a collider left in the
    // world would be hit before the ground.
    ASSERT_TRUE(world.GetPhysics().Raycast({0, 10, 0}, {0, -1, 0}, 100.f, Layers::ALL, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Ground");  // the ball is not there to be hit

    ball->SetActive(true);
    RunSeconds(world, 3.f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.03f);
}

TEST(Rigidbody, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondTheRadius) {
    World world;
    // Without gravity the velocities come from the explosion alone.
    world.GetPhysics().SetGravity({0, 0, 0});
    GameObject* near = Ball(world, "Near", {1, 0, 0}, 0.2f);
    GameObject* far = Ball(world, "Far", {0, 0, -3}, 0.2f);
    GameObject* outside = Ball(world, "Outside", {5, 0, 0}, 0.2f);
    GameObject* lifted = Ball(world, "Lifted", {-2, 0, 0}, 0.2f);
    for (GameObject* g : {near, far, outside})
        g->GetComponent<Rigidbody>()->AddExplosionForce(10.f, {0, 0, 0}, 4.f, 0.f, ForceMode::Impulse);
    lifted->GetComponent<Rigidbody>()->AddExplosionForce(10.f, {0, 0, 0}, 4.f, 2.f,
                                                         ForceMode::VelocityChange);

    // Read before any tick: both force modes must change the velocity at once, not at the next
    // step.
    glm::vec3 vNear = near->GetComponent<Rigidbody>()->Velocity();
    glm::vec3 vFar = far->GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(vNear.x, 10.f * (1.f - 1.f / 4.f), 1e-4f);  // mass 1: impulse = velocity
    EXPECT_NEAR(vFar.z, -10.f * (1.f - 3.f / 4.f), 1e-4f);
    EXPECT_EQ(outside->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.f));
    // The upwards modifier lowers the centre used for the direction only.
    glm::vec3 vLifted = lifted->GetComponent<Rigidbody>()->Velocity();
    // The strength uses the true distance, 2 of 4, which leaves half. Measured from the lowered
    // centre (0, -2, 0) the distance would be about 2.83 and the speed only about 2.9.
    EXPECT_NEAR(glm::length(vLifted), 10.f * 0.5f, 1e-4f);
    EXPECT_NEAR(vLifted.y / -vLifted.x, 1.f, 1e-4f);  // along (-2, 2, 0)

    RunSeconds(world, 0.5f);
    // At 7.5 units a second the ball passes x = 4 before it can touch the one at 5, so that
    // contact cannot spoil the check.
    EXPECT_GT(near->GetTransform().Position().x, 1.f + 3.f);
}

namespace {

// Pushes its body along +x at 2 units a second by asking for a new position in each fixed step. It
// needs a Rigidbody on the same object, and the speed is right only if DeltaTime gives the length
// of the fixed step while FixedUpdate runs.
class Slider : public Component {
public:
    void FixedUpdate() override {
        auto* body = GetGameObject().GetComponent<Rigidbody>();
        body->MovePosition(body->Position() + glm::vec3(2.f * GetTime().DeltaTime(), 0, 0));
    }
};

}  // namespace

TEST(Rigidbody, KinematicMovePositionCarriesItsTransformAndPushesDynamicBodies) {
    World world;
    // The ground's top is at y = 0, so the ball and the pusher, both 1 tall, start out standing on
    // it at y = 0.5.
    Box(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ball = Ball(world, "Ball", {0, 0.5f, 0});
    GameObject* pusher = Box(world, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->AddComponent<Slider>();

    RunSeconds(world, 2.f);
    EXPECT_NEAR(pusher->GetTransform().Position().x, -2.f + 4.f, 0.1f);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 0.5f, 1e-4f);  // kinematic: no gravity
    // Half the pusher plus the ball's radius puts a touching ball 1 ahead of the pusher's centre;
    // 0.9 allows for a little overlap.
    EXPECT_GT(ball->GetTransform().Position().x, pusher->GetTransform().Position().x + 0.9f);
}

TEST(Rigidbody, FrozenAxesAndGravityOffHoldTheBody) {
    World world;
    GameObject* ball = Ball(world, "Ball", {0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // The 4 along x meets the frozen axis and must have no effect, while the 1 along z must still
    // carry the ball.
    body->SetVelocity({4, 0, 1});
    body->SetAngularVelocity({1, 2, 3});
    RunSeconds(world, 1.f);
    glm::vec3 p = ball->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 0.f);
    EXPECT_NEAR(p.z, 1.f, 0.05f);
    EXPECT_LT(p.y, 0.5f);  // still falls
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.f));

    body->SetUseGravity(false);
    // Turning gravity off stops further acceleration but not the speed gained in the fall, so that
    // has to be cleared before the ball can hang still.
    body->SetVelocity({0, 0, 0});
    float y = ball->GetTransform().Position().y;
    RunSeconds(world, 1.f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, y);
}

TEST(Rigidbody, WritingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    World world;
    world.GetPhysics().SetGravity({0, 0, 0});
    GameObject* ball = Ball(world, "Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    RunSeconds(world, 0.5f);
    // Written between ticks, so the body has to take over the new position. Otherwise the next
    // write-back would return the ball to about x = 1. With its velocity kept, it travels another
    // 0.5 from x = 10.
    ball->GetTransform().SetPosition({10, 3, 0});
    RunSeconds(world, 0.5f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 10.5f, 0.03f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 3.f, 1e-4f);
}

TEST(Rigidbody, RemovingTheBodyLeavesItsColliderStaticWhereItWas) {
    World world;
    GameObject* ball = Ball(world, "Ball", {0, 5, 0});
    RunSeconds(world, 0.5f);
    world.Destroy(ball->GetComponent<Rigidbody>());
    world.Tick(FRAME);
    // Read after the tick that follows Destroy, so a last movement within that tick is already
    // included.
    float y = ball->GetTransform().Position().y;
    // Exactly above the first ball, so that it comes to rest on top instead of rolling off. Two
    // radii of 0.5 then keep the centres 1 apart.
    GameObject* other = Ball(world, "Other", {0, y + 3, 0});
    RunSeconds(world, 2.f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, y);
    EXPECT_NEAR(other->GetTransform().Position().y, y + 1.f, 0.03f);  // resting on it
    EXPECT_EQ(ball->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
}

TEST(Rigidbody, AStaticColliderMovedUnderABodyMovesWithIt) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* carrier = Ball(world, "Carrier", {0, 5, 0});
    carrier->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* part = Box(world, "Part", {0, 3, 0}, {1, 1, 1});
    // Lets the part enter the world as a static collider first; the new parent then has to turn an
    // existing static shape into part of the moving body.
    world.Tick(FRAME);
    part->GetTransform().SetParent(&carrier->GetTransform());  // now hangs 2 below the ball
    RunSeconds(world, 2.5f);
    EXPECT_NEAR(part->GetTransform().Position().y, 0.5f, 0.03f);  // the part stands on the ground
    // The part's centre stands 0.5 above the ground and the carrier 2 above that. The carrier's
    // own sphere ends at y = 2 and never reaches the ground.
    EXPECT_NEAR(carrier->GetTransform().Position().y, 2.5f, 0.03f);
}

namespace {

// Where a pile of balls dropped on a terrain ends up.
std::vector<glm::vec3> Pile(uint64_t seed) {
    World world(WorldSettings{seed});
    FlatTerrain(world, 20.f, 0.f);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 30; ++i) {
        Random& r = world.GetRandom();
        // Heights are one diameter apart, so no two balls start inside each other. The braces also
        // fix the order of the random draws, x before z, which ordinary function arguments would
        // leave open.
        balls.push_back(Ball(world, "B", {r.Range(-2.f, 2.f), 1.f + i * 0.6f, r.Range(-2.f, 2.f)}, 0.3f));
    }
    RunSeconds(world, 3.f);
    std::vector<glm::vec3> out;
    for (auto* b : balls)
        out.push_back(b->GetTransform().Position());
    return out;
}

}  // namespace

// Compares for exact equality, because contacts in a pile amplify tiny differences and a tolerance
// could hide the start of one.
TEST(Rigidbody, SameInputsGiveTheSameRun) {
    std::vector<glm::vec3> a = Pile(7), b = Pile(7);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}
