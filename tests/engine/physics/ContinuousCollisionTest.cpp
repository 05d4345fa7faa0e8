/*
 * Throws a fast ball at a thin floor and checks whether it is stopped, depending on how continuous
 * collision is set on its body. The cases combine the default setting, an explicit one and a
 * disabled one with an optional rotation of the ball. Calling Step directly fixes the step length,
 * and so the distance covered between two positions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

// A ball thrown down at 100 m/s (2 m a step) at a floor 0.1 thick.
enum class Sweep { Automatic, Explicit, Off };

struct FastBallCase {
    const char* name;
    Sweep sweep;
    bool turned;  // a ball that has spun before keeps a rotation
    bool stops;
};

class FastBall : public ::testing::TestWithParam<FastBallCase> {};

TEST_P(FastBall, StopsOnAThinFloorUnlessContinuousCollisionIsOff) {
    const FastBallCase& c = GetParam();
    World world;
    Box(world, "Floor", {0, 0, 0}, {20, 0.1f, 20});
    GameObject* ball = Ball(world, "Ball", {0.3f, 10, -0.2f}, 0.3f);
    auto* body = ball->GetComponent<Rigidbody>();
    // The automatic cases make neither call and so exercise the body's default. The explicit 0.2
    // is below the ball's radius of 0.3.
    if (c.sweep == Sweep::Explicit) body->SetContinuousCollision(0.f, 0.2f);
    if (c.sweep == Sweep::Off) body->SetContinuousCollision(0.f, 0.f);
    // A rotation does not change a sphere's shape, so the turned cases must end like the unturned
    // ones.
    if (c.turned)
        ball->GetTransform().SetRotation(glm::normalize(glm::quat(0.92239f, -0.083948f, 0.f, 0.377028f)));
    body->SetVelocity({0, -100, 0});
    // Fifteen steps of about 2 m cover 30 m, so an unstopped ball ends near y = -20, well below
    // the -10 limit.
    for (int i = 0; i < 15; ++i)
        world.GetPhysics().Step(0.02f);
    float y = ball->GetTransform().Position().y;
    if (c.stops)
        EXPECT_GT(y, 0.f) << "fell through to " << y;
    else
        EXPECT_LT(y, -10.f);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, FastBall,
                         ::testing::Values(FastBallCase{"Automatic", Sweep::Automatic, false, true},
                                           FastBallCase{"AutomaticTurned", Sweep::Automatic, true, true},
                                           FastBallCase{"Explicit", Sweep::Explicit, false, true},
                                           FastBallCase{"ExplicitTurned", Sweep::Explicit, true, true},
                                           FastBallCase{"Off", Sweep::Off, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
