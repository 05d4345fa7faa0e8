/*
 * Runs coroutines owned by a component and checks when they resume, as the test advances the world
 * tick by tick. Each routine pushes numbers or sets flags between its waits, so the recorded
 * values show how far it got. The tests cover game-time and real-time waits, nesting, stopping,
 * delayed calls and failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

class Owner : public Component {};

Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame();
    out.push_back(2);
    co_await WaitForSeconds(0.5f);
    out.push_back(3);
    co_await WaitForSecondsRealtime(0.5f);
    out.push_back(4);
}

Routine Inner(std::vector<int>& out) {
    out.push_back(10);
    co_await NextFrame();
    out.push_back(11);
}

Routine Outer(std::vector<int>& out) {
    co_await Inner(out);
    out.push_back(12);
    co_await Inner(out);
    out.push_back(13);
}

Routine Throws() {
    // Waiting first makes the exception come out of a later Tick rather than out of
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// Reports through the pointer when the coroutine's locals are destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Routine HoldsGuard(bool* destroyed) {
    Guard g{destroyed};
    // This wait never ends within the test, so the guard can only die when the suspended routine
    // itself is destroyed.
    co_await WaitForSeconds(100.f);
}

}  // namespace

TEST(Routines, RunUntilFirstWaitThenResumeFromTheLoop) {
    World world;
    auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    std::vector<int> out;
    RoutineHandle h = owner->StartCoroutine(Steps(out));
    // StartCoroutine runs the body up to its first co_await before it returns.
    EXPECT_EQ(out, (std::vector<int>{1}));
    world.Tick(FRAME);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    // Half a game second at time scale 0.5 takes a real second.
    world.GetTime().SetTimeScale(0.5f);
    // The 0.5 s wait needs about 60 frames at half speed: 55 fall short, and the 10 after them
    // pass it.
    for (int i = 0; i < 55; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(out.size(), 2u);
    for (int i = 0; i < 10; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(out.size(), 3u);
    // Real-time waits ignore the time scale, even 0.
    world.GetTime().SetTimeScale(0.f);
    // 31 frames are about 0.517 s, just over the real-time wait.
    for (int i = 0; i < 31; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, NestedRoutinesRunToTheirEnd) {
    World world;
    auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    std::vector<int> out;
    owner->StartCoroutine(Outer(out));
    for (int i = 0; i < 4; ++i)
        world.Tick(FRAME);
    // Outer resumes in the same frame in which Inner ends, so the 12 and the second 10 need no
    // extra tick.
    EXPECT_EQ(out, (std::vector<int>{10, 11, 12, 10, 11, 13}));
}

TEST(Routines, StopWithTheirComponentAndFreeTheirLocals) {
    World world;
    GameObject* go = world.CreateGameObject("o");
    auto* owner = go->AddComponent<Owner>();
    bool destroyed = false;
    RoutineHandle h = owner->StartCoroutine(HoldsGuard(&destroyed));
    world.Tick(FRAME);
    EXPECT_TRUE(h.IsRunning());
    go->SetActive(false);
    world.Tick(FRAME);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(destroyed);
    // An inactive component starts nothing.
    EXPECT_FALSE(owner->StartCoroutine(HoldsGuard(&destroyed)).IsRunning());
}

TEST(Routines, WaitUntilAndInvokeAndCancel) {
    World world;
    auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    bool flag = false;
    int reached = 0, invoked = 0;
    // The coroutine reads its captures through the lambda object, so that object must live until
    // the routine ends; a temporary lambda would not.
    auto wait = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        ++reached;
    };
    owner->StartCoroutine(wait());
    owner->Invoke([&] { ++invoked; }, 0.1f);
    owner->Invoke([&] { invoked += 100; }, 1.f);
    for (int i = 0; i < 10; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(reached, 0);
    // Ten frames are about 0.17 s: past the 0.1 s call, well short of the one at 1 s.
    EXPECT_EQ(invoked, 1);
    owner->CancelInvoke();
    flag = true;
    world.Tick(FRAME);
    EXPECT_EQ(reached, 1);  // cancelling invokes leaves other routines alone
    for (int i = 0; i < 70; ++i)
        world.Tick(FRAME);
    // By now 81 frames, or 1.35 s, have passed, so the cancelled call would have added its 100.
    EXPECT_EQ(invoked, 1);
}

TEST(Routines, AFailingRoutineIsLoggedAndStopped) {
    World world;
    LogCapture log;
    auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    RoutineHandle h = owner->StartCoroutine(Throws());
    world.Tick(FRAME);
    // The exception does not escape from Tick; it ends the routine, and its text reaches the log.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("Routine failed: boom"));
}
