/*
 * Follows a limiter through three states: inactive, when the world's frame rate and vsync count
 * stay untouched; first activation, when the next tick writes both; and a later edit of FrameRate,
 * which Apply() pushes to the world at once.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/FrameLimiter.h"

using namespace velmora;

TEST(FrameLimiter, CapsTheFrameRateWhenItFirstBecomesActive) {
    engine::World world;
    world.SetTargetFrameRate(0);
    engine::GameObject* go = world.CreateGameObject("FrameLimiter");
    // Switched off before the component is added, so the limit can be changed from 60 to 30 before
    // it is first applied.
    go->SetActive(false);
    auto* limiter = go->AddComponent<FrameLimiter>();
    EXPECT_EQ(limiter->FrameRate, 60);
    limiter->FrameRate = 30;

    world.Tick(1.f / 60.f);
    EXPECT_EQ(world.TargetFrameRate(), 0);  // inactive: nothing yet
    EXPECT_EQ(world.VSyncCount(), 1);

    go->SetActive(true);
    world.Tick(1.f / 60.f);
    EXPECT_EQ(world.TargetFrameRate(), 30);
    EXPECT_EQ(world.VSyncCount(), 0);

    limiter->FrameRate = 45;
    limiter->Apply();  // a setting edited later
    EXPECT_EQ(world.TargetFrameRate(), 45);
}
