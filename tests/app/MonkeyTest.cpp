// The monkey on the real game: a short run with reboots holds every check, a
// seed replays the same run, and a game that freezes with nothing to press is
// reported as a soft lock with what was on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/InputModeEnum.h"
#include "app/Monkey.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "flow/GameController.h"
#include "tests/support/UniqueTempDirectory.h"

namespace velmora {
namespace {

// Plays whole seeded runs of Monkey on the real game and judges them by what they report. A test
// fills MonkeySettings through Settings, gives them to a Monkey and calls Run with two string
// streams: 0 means the checks held, 1 that a fault was written to err. The counts, the tally and
// the progress are read only after Run. Where a test needs a special state, it reaches into the
// running game through the AfterBoot and AfterFrame hooks.
class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<testing::UniqueTempDirectory>("velmora-monkey-test");
        directory = temp->Child("data");
    }
    void TearDown() override { temp.reset(); }

    // The shared base of the runs: reboots 700 to 1100 frames apart and no long boots, so that a
    // test can work out from the frame count how many boots to expect. Tests override single
    // fields afterwards.
    MonkeySettings Settings(long frames, uint64_t seed) const {
        MonkeySettings settings;
        settings.Frames = frames;
        settings.Seed = seed;
        settings.DataDirectory = directory;
        settings.MinFramesBetweenReboots = 700;
        settings.MaxFramesBetweenReboots = 1100;
        settings.LongBootChance = 0.0;
        return settings;
    }

    std::unique_ptr<testing::UniqueTempDirectory> temp;
    std::filesystem::path directory;
};

TEST_F(MonkeyTest, AShortRunWithRebootsHoldsEveryCheck) {
    Monkey monkey(Settings(2500, 3));
    std::ostringstream out, err;
    ASSERT_EQ(monkey.Run(out, err), 0) << err.str();
    EXPECT_EQ(monkey.FramesRun(), 2500);
    // Even at the widest spacing the game reboots by frame 1100 and again by 2200, both before
    // 2500, which makes three boots.
    EXPECT_GE(monkey.Boots(), 3);
    EXPECT_NE(out.str().find("monkey: 2500 frames, seed 3, "), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(directory / "profile.db"));
}

TEST_F(MonkeyTest, EveryKindOfInputReachesTheGame) {
    // What gets pressed follows from the seed and the length, so a change to either, or to how the
    // monkey picks its input, can leave a control below unpressed though the game is fine.
    MonkeySettings settings = Settings(16000, 4);
    settings.MinFramesBetweenReboots = 3000;
    settings.MaxFramesBetweenReboots = 5000;
    Monkey monkey(settings);
    std::ostringstream out, err;
    ASSERT_EQ(monkey.Run(out, err), 0) << err.str();
    const MonkeyInputTally& t = monkey.Tally();
    for (long count : {t.Taps, t.Holds, t.Drags, t.FastRepeats, t.MouseGestures, t.TouchGestures,
                       t.TwoFingerFrames, t.ReleasesElsewhere, t.Cancels, t.PressesOnLiveControls,
                       t.PressesOnDeadControls, t.PressesOffControls})
        EXPECT_GT(count, 0) << out.str();
    // The menus, a stage with its spells, the pause and the look joystick.
    for (const char* control : {"StartButton", "ReadyButton", "UpgradeButton", "SkinButton", "OptionsButton",
                                "PlayArea", "SkillFireBall", "PauseButton", "ResumeButton", "Joystick"})
        EXPECT_GT(t.ControlsPressed.count(control), 0u) << control << " was never pressed\n" << out.str();
    EXPECT_GE(monkey.Boots(), 3);
}

// By touch alone: never a mouse button, and through every screen. The enemies
// fall as they come, so that stages are won and the summary's chests are
// chosen, by a finger, before Continue leads back to the menu.
TEST_F(MonkeyTest, ByTouchItPlaysEveryScreenTheSummarysChestsIncluded) {
    MonkeySettings settings = Settings(24000, 4);
    settings.Input = InputModeEnum::Touch;
    // A spacing beyond the 24000 frames means no reboot, so a stage under way is not cut off
    // before its summary.
    settings.MinFramesBetweenReboots = settings.MaxFramesBetweenReboots = 100000;
    // The lookup starts afresh on every call and gives up at the first null, because the flow and
    // its enemy manager may not exist yet while the game is starting.
    settings.AfterFrame = [](GameApp& app, long) {
        engine::GameObject* object = app.World().Find("GameController");
        GameController* flow = object ? object->GetComponent<GameController>() : nullptr;
        EnemyManager* waves = flow ? flow->EnemyManager.Get() : nullptr;
        if (!waves) return;
        // Addresses are taken so that each root can be tested for null on its own: a missing one
        // is skipped and the others are still cleared. The Dead test keeps the blow from landing
        // again on an enemy that has already fallen.
        for (auto* root :
             {&waves->runnersRoot, &waves->shootersRoot, &waves->bossesRoot, &waves->conquerorsRoot})
            if (*root)
                for (Enemy* enemy : (*root)->GetComponentsInChildren<Enemy>())
                    if (!enemy->Dead) enemy->TakeDamage(1e7f, 0.f, enemy->GetTransform().Position());
    };
    Monkey monkey(settings);
    std::ostringstream out, err;
    ASSERT_EQ(monkey.Run(out, err), 0) << err.str();
    const MonkeyInputTally& t = monkey.Tally();
    EXPECT_EQ(t.MouseGestures, 0) << out.str();
    EXPECT_GT(t.TouchGestures, 0);
    EXPECT_GT(t.Cancels, 0);
    EXPECT_GT(monkey.Progress().StagesWon, 0) << out.str();
    EXPECT_GT(t.ChestsOpened, 0) << out.str();
    for (const char* control : {"StartButton", "ReadyButton", "PlayArea", "ClaimButton", "ContinueButton"})
        EXPECT_GT(t.ControlsPressed.count(control), 0u) << control << " was never pressed\n" << out.str();
}

TEST_F(MonkeyTest, TheSameSeedReplaysTheSameRun) {
    auto play = [&](uint64_t seed) {
        // The first run leaves a saved profile behind; without wiping it the second would start
        // from other progress and could not be expected to match.
        std::filesystem::remove_all(directory);
        Monkey monkey(Settings(1500, seed));
        std::ostringstream out, err;
        // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_EQ(monkey.Run(out, err), 0) << err.str();
        return out.str();
    };
    std::string first = play(11);
    // The whole report is compared, so it must hold nothing that differs between equal runs, such
    // as a wall-clock time.
    EXPECT_EQ(play(11), first);
}

TEST_F(MonkeyTest, AGameFrozenWithNothingToPressIsASoftLock) {
    MonkeySettings settings = Settings(20000, 5);
    settings.MinFramesBetweenReboots = settings.MaxFramesBetweenReboots = 100000;
    settings.StuckSeconds = 10.0;
    // The main menu, then every control dead and the game's clock stopped.
    settings.AfterBoot = [](GameApp& app) {
        // These frames need a running clock to bring the menu up, so they come before the time
        // scale goes to 0.
        app.RunFrames(240);
        engine::World& world = app.World();
        // One button left live would still be something to press, so the roots of all loaded
        // scenes are searched.
        for (const auto& scene : world.GetScenes().LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
                    button->SetInteractable(false);
        world.GetTime().SetTimeScale(0.f);
    };
    Monkey monkey(settings);
    std::ostringstream out, err;
    ASSERT_EQ(monkey.Run(out, err), 1);
    const std::string report = err.str();
    EXPECT_NE(report.find("of seed 5: soft lock: for "), std::string::npos) << report;
    EXPECT_NE(report.find("panels on screen:"), std::string::npos) << report;
    EXPECT_NE(report.find(": not interactable"), std::string::npos) << report;
    EXPECT_EQ(report.find(": live"), std::string::npos) << report;
    // Found within the stuck time and a check's step of the freeze, not at the end of the run.
    EXPECT_LT(monkey.FramesRun(), 10 * 60 + 2 * 30 + 10);
}

// A profile broken under the running game is reported at the frame it happened, with the seed.
struct BrokenProfileCase {
    const char* name;
    std::function<void(const std::filesystem::path& directory)> before;  // before the first boot
    std::function<void(GameApp&, long frame, const std::filesystem::path& directory)> afterFrame;
    const char* fault;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside MonkeyTest's.
class MonkeyBrokenProfileTest : public MonkeyTest, public ::testing::WithParamInterface<BrokenProfileCase> {};

TEST_P(MonkeyBrokenProfileTest, IsReportedWithTheFrameAndTheSeed) {
    const BrokenProfileCase& c = GetParam();
    if (c.before) c.before(directory);
    MonkeySettings settings = Settings(3000, 9);
    // An empty std::function throws when called, so the hook is set only for cases that have one.
    // It captures by reference, which holds because c and directory outlive the run.
    if (c.afterFrame)
        settings.AfterFrame = [&](GameApp& app, long frame) { c.afterFrame(app, frame, directory); };
    Monkey monkey(settings);
    std::ostringstream out, err;
    ASSERT_EQ(monkey.Run(out, err), 1) << out.str();
    EXPECT_NE(err.str().find(c.fault), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("monkey: FAILED after "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("seed 9"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyBrokenProfileTest,
    ::testing::Values(BrokenProfileCase{"TheStageGoesBack", nullptr,
                                        [](GameApp& app, long frame, const std::filesystem::path&) {
                                            // The rise to 5 is allowed, so the run goes on until
                                            // the fall at frame 200. Both writes lie in the first
                                            // boot, as no reboot comes before frame 700.
                                            if (frame == 100) app.Store().SetInt("Stage", 5);
                                            if (frame == 200) app.Store().SetInt("Stage", 2);
                                        },
                                        "frame 200 of seed 9: \"Stage\" fell from 5 to 2"},
                      BrokenProfileCase{"GoldIsLostWithoutAPurchase", nullptr,
                                        [](GameApp& app, long frame, const std::filesystem::path&) {
                                            // 500 gives the profile something to lose; 30 frames
                                            // later it drops with no level bought to account for
                                            // the 480.
                                            if (frame == 100) app.Store().SetInt("Gold", 500);
                                            if (frame == 130) app.Store().SetInt("Gold", 20);
                                        },
                                        "frame 130 of seed 9: \"Gold\" fell from 500 to 20"},
                      BrokenProfileCase{
                          "TextIsWrittenOverANumber", nullptr,
                          [](GameApp& app, long frame, const std::filesystem::path&) {
                              if (frame == 120) app.Store().SetString("Gold", "lots");
                          },
                          "frame 120 of seed 9: \"Gold\" holds something other than a whole number"},
                      BrokenProfileCase{"TheStoreCannotBeOpened",
                                        [](const std::filesystem::path& directory) {
                                            // A folder where the save file belongs: the game plays from
                                            // memory.
                                            std::filesystem::create_directories(directory / "profile.db");
                                        },
                                        nullptr, "cannot be opened for reading"}),
    [](const ::testing::TestParamInfo<BrokenProfileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
