/*
 * Checks that each Advance adds one to CurrentProgress and draws the bar at the share of the
 * target given to Init, with the drawn fill never above full.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "flow/LoadingScreenScript.h"

using namespace velmora;

namespace {

struct LoadingScreenScriptTest : ::testing::Test {
    engine::World world;
    LoadingScreenScript* screen;
    engine::Image* bar;
    LoadingScreenScriptTest() {
        engine::GameObject* go = world.CreateGameObject("LoadingScreen");
        screen = go->AddComponent<LoadingScreenScript>();
        bar = world.CreateGameObject("Bar", &go->GetTransform())->AddComponent<engine::Image>();
        bar->Type = engine::ImageTypeEnum::Filled;
        bar->FillAmount = 0.f;
        screen->ProgressBar = bar;
    }
};

}  // namespace

TEST_F(LoadingScreenScriptTest, TheBarFillsOneStepPerAdvance) {
    // The target stands at 100 until Init replaces it.
    EXPECT_EQ(screen->TargetProgress, 100);
    EXPECT_EQ(screen->CurrentProgress, 0);
    screen->Init(72);
    for (int i = 0; i < 36; ++i)
        screen->Advance();
    EXPECT_FLOAT_EQ(bar->FillAmount, 0.5f);
    screen->Advance();
    EXPECT_FLOAT_EQ(bar->FillAmount, 37.f / 72.f);
    for (int i = 37; i < 72; ++i)
        screen->Advance();
    EXPECT_FLOAT_EQ(bar->FillAmount, 1.f);
    EXPECT_EQ(screen->CurrentProgress, 72);
}

TEST_F(LoadingScreenScriptTest, TheFillStaysWithinTheBar) {
    screen->Init(0);  // nothing to load
    // A target of 0 must draw a full bar rather than divide by zero.
    screen->RenderProgress();
    EXPECT_FLOAT_EQ(bar->FillAmount, 1.f);
    // Three advances on a target of 2 would give 1.5, so the fill is held at 1.
    screen->Init(2);
    for (int i = 0; i < 3; ++i)
        screen->Advance();
    EXPECT_FLOAT_EQ(bar->FillAmount, 1.f);

    screen->ProgressBar.Reset();
    screen->Advance();  // no bar: nothing to draw
    // Only the fill is clamped: the count goes on past the target, from 3 to 4, even without a
    // bar.
    EXPECT_EQ(screen->CurrentProgress, 4);
}
