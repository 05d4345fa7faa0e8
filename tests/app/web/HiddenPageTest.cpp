// The game on a page that the player leaves: the web backend hears the page go
// hidden mid-stage, and the stage stops behind the pause menu, silent, until
// the player comes back and resumes it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/web/WebBackend.h"
#include "engine/scene/Time.h"
#include "tests/engine/backends/web/FakePage.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

bool PauseMenuShown(UIHolder& ui) {
    for (auto& object : ui.ActivateOnPause)
        if (!object || !object->ActiveInHierarchy()) return false;
    return !ui.ActivateOnPause.empty();
}

TEST(HiddenPage, AStageStopsBehindThePauseMenuWhileThePageIsHiddenAndAfter) {
    OutcomeScenario game;
    engine::testing::FakePage page;
    engine::WebBackend backend(page);
    backend.Listen(game.World());
    game.StartStage();
    game.Tick(60);
    ASSERT_FALSE(PauseMenuShown(*game.UI()));
    const int spawned = game.Waves().TotalSpawned;

    backend.OnPageVisible(game.World(), false);
    game.Tick();
    EXPECT_TRUE(PauseMenuShown(*game.UI()));
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 0.f);
    EXPECT_EQ(page.SoundSuspended, std::vector<bool>{true});

    // Back on the page: the sound returns, the stage waits for the player's resume.
    backend.OnPageVisible(game.World(), true);
    game.Tick(240);
    EXPECT_EQ(page.SoundSuspended, (std::vector<bool>{true, false}));
    EXPECT_TRUE(PauseMenuShown(*game.UI()));
    EXPECT_EQ(game.Waves().TotalSpawned, spawned);
    game.ClickNamed("ResumeButton");
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 1.f);
}

}  // namespace
}  // namespace velmora::testing
