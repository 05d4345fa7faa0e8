/*
 * Measures how a World charges frame time to phases while a FrameTimings is set on it. A component
 * that sleeps in two hooks gives those phases a known minimum, and a wall clock around both ticks
 * gives the upper limit, since a sleep may overrun.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/FrameTimings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

using std::chrono::milliseconds;

// Spends a known time in two hooks.
class Slow : public Component {
public:
    void FixedUpdate() override { std::this_thread::sleep_for(milliseconds(3)); }
    void LateUpdate() override { std::this_thread::sleep_for(milliseconds(2)); }
};

TEST(FrameTimings, ChargeEachPhaseWithItsOwnTimeOnlyWhileSet) {
    World world;
    world.CreateGameObject("slow")->AddComponent<Slow>();
    FrameTimings timings;
    world.SetFrameTimings(&timings);
    auto start = std::chrono::steady_clock::now();
    world.Tick(0.01f);  // no fixed step is due yet
    EXPECT_EQ(timings[FramePhase::FixedUpdate], 0.0);
    EXPECT_EQ(timings[FramePhase::PhysicsStep], 0.0);
    world.Tick(0.01f);  // one step
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_GE(timings[FramePhase::FixedUpdate], 0.003);
    // The sleeps take at least 3 + 2 * 2 = 7 ms, so wall - 0.007 is everything else, overruns
    // included. The phase may exceed its 3 ms by that much plus 1 ms.
    EXPECT_LT(timings[FramePhase::FixedUpdate], 0.004 + (wall - 0.007));
    // LateUpdate runs in both ticks, due step or not: 2 * 2 ms.
    EXPECT_GE(timings[FramePhase::LateUpdate], 0.004);
    EXPECT_GT(timings[FramePhase::PhysicsStep], 0.0);
    double total = 0.0;
    for (double s : timings.Seconds)
        total += s;
    EXPECT_LE(total, wall);
    EXPECT_LT(timings[FramePhase::Tweens], 0.002);

    FrameTimings before = timings;
    world.SetFrameTimings(nullptr);
    world.Tick(0.02f);
    EXPECT_EQ(timings.Seconds, before.Seconds);
    timings.Reset();
    EXPECT_EQ(timings[FramePhase::LateUpdate], 0.0);
}

}  // namespace
