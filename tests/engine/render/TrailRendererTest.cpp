#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// Moves `go` by `step` along x every frame for `frames` frames.
void Fly(World& world, GameObject* go, float step, int frames) {
    for (int i = 0; i < frames; ++i) {
        go->GetTransform().Translate({step, 0, 0});
        world.Tick(FRAME);
    }
}

}  // namespace

TEST(TrailRenderer, RecordsMovesAndExpiresOldPoints) {
    World world;
    GameObject* missile = world.CreateGameObject("missile");
    auto* trail = missile->AddComponent<TrailRenderer>();
    trail->Time = 0.5f;
    trail->MinVertexDistance = 0.1f;

    Fly(world, missile, 0.2f, 10);
    ASSERT_EQ(trail->PointCount(), 10);
    EXPECT_NEAR(trail->GetPoint(0).Position.x, 0.2f, 1e-5f);  // oldest first
    EXPECT_NEAR(trail->GetPoint(9).Position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(trail->PointAge(0), 9 * FRAME, 1e-4f);
    EXPECT_NEAR(trail->WidthAt(0.25f), 0.5f, 1e-5f);  // halfway from StartWidth 1 to EndWidth 0

    Fly(world, missile, 0.03f, 6);  // short moves: a point only once 0.1 away from the last one
    ASSERT_EQ(trail->PointCount(), 11);
    EXPECT_NEAR(trail->GetPoint(10).Position.x, 2.12f, 1e-4f);

    Fly(world, missile, 0.f, 30);  // hovering for half a second: the old points expire
    ASSERT_EQ(trail->PointCount(), 1);
    EXPECT_EQ(trail->GetPoint(0).Position, missile->GetTransform().Position());  // where it hovers
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);

    trail->Emitting = false;
    Fly(world, missile, 0.2f, 5);
    EXPECT_EQ(trail->PointCount(), 0);
    trail->Emitting = true;
    Fly(world, missile, 0.2f, 5);
    EXPECT_EQ(trail->PointCount(), 5);
}

TEST(TrailRenderer, FullTrailDropsItsOldestPoint) {
    World world;
    GameObject* go = world.CreateGameObject("bolt");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->MaxPoints = 4;
    Fly(world, go, 1.f, 7);
    ASSERT_EQ(trail->PointCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(trail->GetPoint(i).Position.x, 4.f + i, 1e-5f);
}

TEST(TrailRenderer, GameClockStandsStillAtTimeScaleZeroUnlessUnscaled) {
    World world;
    GameObject* a = world.CreateGameObject("scaled");
    GameObject* b = world.CreateGameObject("unscaled");
    auto* scaled = a->AddComponent<TrailRenderer>();
    auto* unscaled = b->AddComponent<TrailRenderer>();
    unscaled->UseUnscaledTime = true;
    for (auto* t : {scaled, unscaled})
        t->Time = 0.21f;
    world.GetTime().SetTimeScale(0.f);
    for (int i = 0; i < 30; ++i) {
        a->GetTransform().Translate({1, 0, 0});
        b->GetTransform().Translate({1, 0, 0});
        world.Tick(FRAME);
    }
    EXPECT_EQ(scaled->PointCount(), 30);    // nothing ages on a frozen clock
    EXPECT_EQ(unscaled->PointCount(), 13);  // the last 0.21 s of real time: 13 frames
}
