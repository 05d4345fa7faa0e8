// The game stops when the player turns away: the window losing focus, being
// minimised or the app going to the background mid-stage opens the pause menu,
// and only the player's resume starts time again.
#include <gtest/gtest.h>

#include "engine/backends/PageAttention.h"
#include "engine/scene/Time.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// The accessors ask the scenario again on each call and keep no pointer of their own. flow() and
// ui() dereference the result unchecked, so they need a controller to be present.
class AutoPause : public ::testing::Test {
protected:
    GameController& flow() { return *game.Controller(); }
    UIHolder& ui() { return *game.UI(); }
    engine::Time& time() { return game.World().GetTime(); }
    engine::InputState& input() { return game.World().GetInput(); }
    // True only when the list has entries and each one exists and is active in the hierarchy. The
    // check for an empty list matters, since the loop alone would call a menu with no objects
    // shown. A half opened menu counts as not shown.
    bool PauseMenuShown() {
        for (auto& object : ui().ActivateOnPause)
            if (!object || !object->ActiveInHierarchy()) return false;
        return !ui().ActivateOnPause.empty();
    }

    // GoogleTest builds a new fixture for each test, so no test sees the stage, store or focus
    // state of another.
    OutcomeScenario game;
};

TEST_F(AutoPause, LosingFocusMidStagePausesUntilThePlayerResumes) {
    game.StartStage();
    game.Tick(60);
    // Taken before the loss. After 361 frames of pause, 1 + 120 + 240, both must be unchanged,
    // which shows that neither the waves nor the enemies moved on.
    const int spawned = game.Waves().TotalSpawned;
    const float crystalHp = game.Profile().Hp;

    input().InjectFocus(false);
    game.Tick();
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    EXPECT_FALSE(ui().PauseButton->GetGameObject().ActiveInHierarchy());

    // Coming back is not a resume: the menu waits for the player.
    game.Tick(120);
    input().InjectFocus(true);
    game.Tick(240);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    EXPECT_EQ(game.Waves().TotalSpawned, spawned);
    EXPECT_FLOAT_EQ(game.Profile().Hp, crystalHp);

    game.ClickNamed("ResumeButton");
    EXPECT_FALSE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    // The physics step has to be back as well: a time scale of 1 with a different step would still
    // run the physics differently from before the pause.
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), GameController::PHYSICS_STEP);
    game.Tick(240);
    EXPECT_GT(game.Waves().TotalSpawned, spawned);
}

TEST_F(AutoPause, ALossWhileAimingInSlowMotionStopsTimeAndResumeGivesNormalSpeed) {
    game.StartStage();
    // Slow motion is started ten frames before the loss. The resume must end at a scale of 1 and
    // not return to the aiming scale.
    flow().ChangeTimeScale(GameController::AIM_TIME_SCALE, 0.5f, 1.f);
    game.Tick(10);
    input().InjectFocus(false);
    game.Tick(60);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    input().InjectFocus(true);
    game.Tick();
    game.ClickNamed("ResumeButton");
    game.Tick(60);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
}

TEST_F(AutoPause, APhoneTurnedUprightMidStagePausesAndTurnedBackWaitsForResume) {
    engine::PageAttention page;
    game.StartStage();
    game.Tick(60);
    const float gameTime = time().GameTime();
    const float crystalHp = game.Profile().Hp;

    page.SetUpright(input(), true);
    // 480 frames would be eight seconds at sixty a second. The tolerance of 0.05 is about three
    // such frames, room for the step in which the pause takes hold.
    game.Tick(60 * 8);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_NEAR(time().GameTime(), gameTime, 0.05f) << "no game time passes behind the turn prompt";
    EXPECT_FLOAT_EQ(game.Profile().Hp, crystalHp);

    page.SetUpright(input(), false);
    game.Tick(120);
    EXPECT_TRUE(PauseMenuShown()) << "turned back, the pause menu waits";
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    game.ClickNamed("ResumeButton");
    EXPECT_FALSE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
}

TEST_F(AutoPause, ALossWhilePausedLeavesOneResumeToContinue) {
    game.StartStage();
    game.Click(ui().PauseButton->GetGameObject());
    ASSERT_TRUE(PauseMenuShown());
    // The game is already paused by the button. If the loss were stacked as a second pause, the
    // single click below would leave the menu open or the time stopped.
    input().InjectFocus(false);
    game.Tick(30);
    input().InjectFocus(true);
    game.Tick(30);
    game.ClickNamed("ResumeButton");
    EXPECT_FALSE(PauseMenuShown());
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    EXPECT_TRUE(ui().PauseButton->GetGameObject().ActiveInHierarchy());
}

TEST_F(AutoPause, OutsidePlayALossOpensNoPauseMenu) {
    // The main menu.
    game.RunToIdleMenu();
    input().InjectFocus(false);
    game.Tick(2);
    EXPECT_FALSE(PauseMenuShown()) << "in the main menu";
    // Focus is given back so that the next loss is a change again and not a repeat of the same
    // state.
    input().InjectFocus(true);

    // The title card, before ready.
    game.ClickStart();
    game.Tick(30);
    input().InjectFocus(false);
    game.Tick(2);
    EXPECT_FALSE(PauseMenuShown()) << "on the title card";
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    input().InjectFocus(true);
}

TEST_F(AutoPause, AStageWonJustBeforeALossIsStoredAndItsSummaryGoesOn) {
    game.StartStage();
    game.WinStage();
    input().InjectFocus(false);
    game.Tick();
    // The result is in the store the moment it is reached.
    EXPECT_EQ(game.Store().GetInt("Stage", 0), 2);
    EXPECT_EQ(game.Store().GetInt("Gold", 0), game.Profile().Gold);
    EXPECT_FALSE(PauseMenuShown());
    EXPECT_TRUE(game.RunToSummary());
    EXPECT_FALSE(PauseMenuShown());
}

}  // namespace
}  // namespace velmora::testing
