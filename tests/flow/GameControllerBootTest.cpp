// The boot as a player sees it: the loading screen, the environment chosen
// from the store, the consent switch, the field of view, the pool warm-up, the
// main menu at the end, and a clear stop when the scene lacks a part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/GameplaySceneBuilder.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/GameScenes.h"
#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "loot/UIChestSlot.h"
#include "profile/PlayerService.h"
#include "tests/flow/BootScenario.h"

namespace velmora::testing {
namespace {

TEST(GameControllerBoot, FreshProfileShowsTheMenuWhenTheSeventySecondJobHasRun) {
    // Must come before the scenario, whose constructor already boots the game: lines logged
    // earlier than the capture would be missing from the comparison at the end.
    engine::LogCapture log;
    BootScenario game;
    ASSERT_TRUE(game.booted);

    // Frame by frame: the bar moves one job a frame, and the menu waits for the last.
    int previous = 0, jobFrames = 0, menuFrame = -1;
    // The limit ends the loop if the menu never shows. 72 jobs at one a frame leave 48 frames to
    // spare.
    for (int frame = 1; frame <= 120 && menuFrame < 0; ++frame) {
        game.Tick();
        LoadingScreenScript* loading = game.Loading();
        ASSERT_NE(loading, nullptr);
        int progress = loading->CurrentProgress;
        // A frame may run no job, but the bar must never go back or jump. Together with the count
        // below this proves one job a frame.
        ASSERT_GE(progress - previous, 0);
        ASSERT_LE(progress - previous, 1) << "more than one job ran on frame " << frame;
        if (progress > previous) ++jobFrames;
        // The menu and the full bar must fall in the same frame, and until then the loading screen
        // stays up and the progress stays below 72.
        if (game.MenuShown()) {
            menuFrame = frame;
            EXPECT_EQ(progress, LOADING_JOBS);
            EXPECT_EQ(loading->TargetProgress, LOADING_JOBS);
            EXPECT_FLOAT_EQ(loading->ProgressBar->FillAmount, 1.f);
            EXPECT_FALSE(loading->GetGameObject().ActiveInHierarchy());
        } else {
            EXPECT_TRUE(loading->GetGameObject().ActiveInHierarchy());
            EXPECT_LT(progress, LOADING_JOBS);
        }
        previous = progress;
    }
    ASSERT_GT(menuFrame, 0) << "the menu never showed";
    // 72 frames each moved the bar by one, so no job was skipped or run together with another.
    EXPECT_EQ(jobFrames, LOADING_JOBS);

    GameController& controller = *game.Controller();
    UIHolder& ui = *game.UI();
    EXPECT_FALSE(controller.BootStopped());
    EXPECT_EQ(controller.CurrentEnviroScene(), 1);
    EXPECT_NE(game.World().GetScenes().GetSceneByBuildIndex(1), nullptr);
    EXPECT_TRUE(controller.Crystal);
    // The button has one child for each environment: the first is on in environment 1, the second
    // otherwise.
    EXPECT_TRUE(ui.ChangeSceneButtonGO->Child(0)->ActiveSelf());
    EXPECT_FALSE(ui.ChangeSceneButtonGO->Child(1)->ActiveSelf());
    // Nothing is stored about consent in a fresh profile, so the knob sits at the left, at -50.
    EXPECT_EQ(ui.MainMenuAdsToggle->AnchoredPosition(), glm::vec2(-50.f, 0.f));
    EXPECT_FALSE(ui.InGameUI->ActiveSelf());
    for (auto& object : ui.ActivateOnFirstMenuEnter)
        EXPECT_TRUE(object->ActiveSelf());
    for (auto& object : ui.ActivateOnGameStart)
        EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(ui.GoldText->Value, "0");
    // The profile job ran: a fresh profile has the crystal at full health.
    EXPECT_FLOAT_EQ(game.Service<PlayerService>().Hp, 100.f);

    const std::vector<std::string> expected = {"Installing bindings",
                                               "Assigning main camera",
                                               "Crystal NOT null!",
                                               "Assigning object pool holder",
                                               "Attempting to show banner",
                                               "Assigning default camera position",
                                               "Assigning default camera rotation",
                                               "Initializing cooldowns",
                                               "Beginning GameController Init",
                                               "Assigning event handlers"};
    // Keeps only the lines that are expected and leaves out the rest of the log. The comparison
    // still checks the order, and a step that ran twice would appear twice and fail.
    std::vector<std::string> boot;
    for (const std::string& line : log.Lines())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) boot.push_back(line);
    EXPECT_EQ(boot, expected);
}

// A value of -1 leaves the key out of the store, which is a different case from storing a number
// the game has to reject.
struct EnvironmentCase {
    const char* name;
    int selectedScene;  // -1: absent
    int gameShared;     // -1: absent
    int expectedEnvironment;
};

class EnvironmentChoice : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentChoice, LoadsTheStoredEnvironmentOnlyOnceTheNightIsUnlocked) {
    const EnvironmentCase& c = GetParam();
    BootScenario game([&](engine::KeyValueStore& store) {
        if (c.selectedScene >= 0) store.SetInt("SelectedScene", c.selectedScene);
        if (c.gameShared >= 0) store.SetInt("GameShared", c.gameShared);
    });
    game.RunToMenu();
    ASSERT_TRUE(game.MenuShown());
    GameController& controller = *game.Controller();
    EXPECT_EQ(controller.CurrentEnviroScene(), c.expectedEnvironment);
    engine::Scene* active = game.World().GetScenes().GetActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->BuildIndex(), c.expectedEnvironment);
    // The environment that was not chosen must not be loaded at all, not merely be inactive.
    int other = c.expectedEnvironment == 1 ? 2 : 1;
    EXPECT_EQ(game.World().GetScenes().GetSceneByBuildIndex(other), nullptr);
    EXPECT_EQ(controller.SunlightParticles->ActiveSelf(), c.expectedEnvironment == 1);
    EXPECT_EQ(game.UI()->ChangeSceneButtonGO->Child(0)->ActiveSelf(), c.expectedEnvironment == 1);
    EXPECT_EQ(game.UI()->ChangeSceneButtonGO->Child(1)->ActiveSelf(), c.expectedEnvironment != 1);
}

// The second environment needs both the choice of 2 and at least five shares: 4 gives environment
// 1, 5 gives environment 2. The last two rows have shares enough, so they fall back to 1 because
// of the index alone.
INSTANTIATE_TEST_SUITE_P(
    Store, EnvironmentChoice,
    ::testing::Values(EnvironmentCase{"FreshInstall", -1, -1, 1}, EnvironmentCase{"FourShares", 2, 4, 1},
                      EnvironmentCase{"FiveShares", 2, 5, 2},
                      EnvironmentCase{"NightWithoutShareCount", 2, -1, 1},
                      EnvironmentCase{"DayChosenAfterUnlock", 1, 9, 1},
                      // A stored index that names no environment would stack the gameplay scene on itself.
                      EnvironmentCase{"GameplaySceneIndex", 0, 7, 1},
                      EnvironmentCase{"UnknownIndex", 7, 7, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConsentCase {
    const char* name;
    const char* stored;  // nullptr: absent
    float knobX;
};

class ConsentSwitch : public ::testing::TestWithParam<ConsentCase> {};

// The text is matched exactly, so "True" and "yes" leave the knob at the left just as an absent
// key does.
TEST_P(ConsentSwitch, KnobSitsRightOnlyForTheTextTrue) {
    const ConsentCase& c = GetParam();
    BootScenario game([&](engine::KeyValueStore& store) {
        if (c.stored) store.SetString("AdsConsent", c.stored);
    });
    // One frame is enough: the knob is placed before the loading jobs finish, so there is no need
    // to run to the menu.
    game.Tick();
    EXPECT_EQ(game.UI()->MainMenuAdsToggle->AnchoredPosition(), glm::vec2(c.knobX, 0.f));
}

INSTANTIATE_TEST_SUITE_P(Store, ConsentSwitch,
                         ::testing::Values(ConsentCase{"Absent", nullptr, -50.f},
                                           ConsentCase{"True", "true", 50.f},
                                           ConsentCase{"False", "false", -50.f},
                                           ConsentCase{"Capitals", "True", -50.f},
                                           ConsentCase{"Yes", "yes", -50.f}, ConsentCase{"Empty", "", -50.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same key holding a number: 1 must not be taken for the text that gives consent.
TEST(GameControllerBoot, ConsentStoredAsAnIntegerIsNoConsent) {
    BootScenario game([](engine::KeyValueStore& store) { store.SetInt("AdsConsent", 1); });
    game.Tick();
    EXPECT_EQ(game.UI()->MainMenuAdsToggle->AnchoredPosition(), glm::vec2(-50.f, 0.f));
}

struct FovCase {
    int width, height;
    float main, overUI;
};

class FieldOfView : public ::testing::TestWithParam<FovCase> {};

TEST_P(FieldOfView, FollowsTheScreensAspect) {
    const FovCase& c = GetParam();
    BootScenario game({}, GameAppSettings{.ScreenWidth = c.width, .ScreenHeight = c.height});
    game.Tick();
    GameController& controller = *game.Controller();
    ASSERT_TRUE(controller.MainCamera);
    EXPECT_FLOAT_EQ(controller.MainCamera->FieldOfView, c.main);
    EXPECT_FLOAT_EQ(controller.UI3DCamera->FieldOfView, c.overUI);
    // The controller has to hold the very camera that the engine reports as the main one, not
    // another with the same field of view.
    EXPECT_EQ(controller.MainCamera.Get(), engine::Camera::Main(game.World()));
}

// The three rows lie on straight lines in the aspect, width over height: main is 130 - 30 * aspect
// and the overlay 65 - 20 * aspect. For 1080 by 1920 the aspect is 0.5625, giving 113.125 and
// 53.75. A narrow screen thus gets the wider view.
INSTANTIATE_TEST_SUITE_P(Screens, FieldOfView,
                         ::testing::Values(FovCase{1080, 1920, 113.125f, 53.75f},
                                           FovCase{1000, 1000, 100.f, 45.f},
                                           FovCase{2000, 1000, 70.f, 25.f}));

TEST(GameControllerBoot, WarmsThePoolUnderItsHolderAndLeavesEverythingSwitchedOff) {
    BootScenario game;
    game.RunToMenu();
    GameController& controller = *game.Controller();
    ObjectPool& pool = game.Service<ObjectPool>();
    EXPECT_EQ(pool.PoolObjectsHolder, controller.PoolObjectsHolder);
    // The counts add up to 10 + 3 + 3 + 20 + 30 + 3 = 69, the number of children expected under
    // the holder below. A change to one count needs the total changed too.
    const std::pair<PoolTypeEnum, size_t> counts[] = {{PoolTypeEnum::Projectile_MagicMissile, 10},
                                                      {PoolTypeEnum::Projectile_Fireball, 3},
                                                      {PoolTypeEnum::Projectile_IceSpearhead, 3},
                                                      {PoolTypeEnum::Projectile_BoltFall, 20},
                                                      {PoolTypeEnum::Coin, 30},
                                                      {PoolTypeEnum::ManaBall, 3}};
    for (auto [kind, count] : counts) {
        auto all = pool.GetAll(kind);
        EXPECT_EQ(all.size(), count) << static_cast<int>(kind);
        EXPECT_TRUE(pool.GetAllActive(kind).empty());
        for (IPoolable* p : all) {
            // A cast across the object, from the pool's interface to the component the same object
            // also is. The result is dereferenced at once, so a poolable that is no component
            // cannot be used here.
            auto& object = dynamic_cast<engine::Component*>(p)->GetGameObject();
            EXPECT_FALSE(object.ActiveSelf());
            EXPECT_EQ(object.GetTransform().Parent(), &controller.PoolObjectsHolder->GetTransform());
        }
    }
    // This kind is not warmed up and has no entry at all. count() is used because operator[] would
    // add an empty one.
    EXPECT_EQ(pool.AvailableObjects.count(PoolTypeEnum::Projectile_MagicSpear), 0u);
    // No child beyond the 69 pooled objects, so nothing else was left under the holder.
    EXPECT_EQ(controller.PoolObjectsHolder->GetTransform().ChildCount(), 69);
}

struct SkinCase {
    int stored;
    const char* expectedName;
};

class MissileSkinAtBoot : public ::testing::TestWithParam<SkinCase> {};

// The stored number selects the template before the pool is filled, so all ten missiles must carry
// that skin's name. A single one from another template fails the test.
TEST_P(MissileSkinAtBoot, MissilesAreMadeFromTheStoredSkinsTemplate) {
    const SkinCase& c = GetParam();
    BootScenario game([&](engine::KeyValueStore& store) { store.SetInt("MagicMissileSkin", c.stored); });
    game.RunToMenu();
    ObjectPool& pool = game.Service<ObjectPool>();
    auto missiles = pool.GetAll(PoolTypeEnum::Projectile_MagicMissile);
    ASSERT_EQ(missiles.size(), 10u);
    for (IPoolable* missile : missiles)
        EXPECT_EQ(dynamic_cast<engine::Component*>(missile)->GetGameObject().Name(), c.expectedName);
}

INSTANTIATE_TEST_SUITE_P(Store, MissileSkinAtBoot,
                         ::testing::Values(SkinCase{5, "MagicMissile_GreenVortex"},
                                           SkinCase{24, "MagicMissile_WaterMega"},
                                           SkinCase{0, "MagicMissile_ArcaneMega"},
                                           // A number that is no skin falls back to the starting skin.
                                           SkinCase{99, "MagicMissile_ArcaneMega"}));

TEST(GameControllerBoot, CameraAnchorsSitInFrontOfTheCameraWhereTheirIconsAre) {
    BootScenario game;
    game.Tick(3);
    GameController& controller = *game.Controller();
    engine::Camera& camera = *controller.MainCamera;
    ASSERT_TRUE(controller.CameraCoinHolder);
    ASSERT_TRUE(controller.CameraManaHolder);
    ASSERT_EQ(controller.CameraChestHolders.size(), 3u);
    UIHolder& ui = *game.UI();
    // Each anchor is at depth 12 under the screen point of its icon's centre.
    auto expectAt = [&](engine::GameObject& anchor, glm::vec2 screen) {
        EXPECT_EQ(anchor.GetTransform().Parent(), &camera.GetTransform());
        glm::vec3 seen = camera.WorldToScreenPoint(anchor.GetTransform().Position());
        EXPECT_NEAR(seen.x, screen.x, 0.05f);
        EXPECT_NEAR(seen.y, screen.y, 0.05f);
        EXPECT_NEAR(seen.z, 12.f, 1e-3f);
    };
    expectAt(*controller.CameraCoinHolder,
             ui.CoinIcon->GetComponent<engine::RectTransform>()->ScreenPosition());
    expectAt(*controller.CameraManaHolder, ui.ManaBall->GetRect()->ScreenPosition());
    for (int i = 0; i < 3; ++i)
        expectAt(*controller.CameraChestHolders[static_cast<size_t>(i)],
                 ui.ChestSlots[static_cast<size_t>(i)]
                     ->GetGameObject()
                     .GetComponent<engine::RectTransform>()
                     ->ScreenPosition());
}

TEST(GameControllerBoot, DestroyedControllerHearsNoneOfItsFourteenEvents) {
    BootScenario game;
    game.RunToMenu();
    GameController* controller = game.Controller();
    // Fetched while the controller lives, because UI() finds the holder through the controller and
    // returns null once that is gone.
    UIHolder& ui = *game.UI();
    GameEventBus& bus = game.Service<GameEventBus>();
    // The listener counts in a fixed order, so that the index in a failure message names the event
    // by its place in this list.
    auto counts = [&] {
        return std::vector<size_t>{
            bus.Find<PlayerDamagedEvent>()->Count(), bus.Find<PlayerHealedEvent>()->Count(),
            bus.Find<GoldGainedEvent>()->Count(),    bus.Find<GoldSpentEvent>()->Count(),
            bus.Find<SkillUnlockedEvent>()->Count(), bus.Find<PlayerDefeatedEvent>()->Count(),
            bus.Find<MaxHpUpgradedEvent>()->Count(), bus.Find<WaveCommencedEvent>()->Count(),
            bus.Find<StageDefeatedEvent>()->Count(), bus.Find<CreatureKilledEvent>()->Count(),
            bus.Find<ChestOpenedEvent>()->Count(),   bus.Find<MagicMissileSkinChangedEvent>()->Count(),
            bus.Find<ManaChangedEvent>()->Count(),   bus.Find<ChestGainedEvent>()->Count()};
    };
    std::vector<size_t> before = counts();
    // Each event needs a listener to begin with. The counts are unsigned, so taking 1 from 0 below
    // would wrap to a huge number.
    for (size_t n : before)
        EXPECT_GE(n, 1u);

    game.World().Destroy(&controller->GetGameObject());
    // The tick lets the destruction take effect before the controller is looked up again.
    game.Tick();
    ASSERT_EQ(game.Controller(), nullptr);
    std::vector<size_t> after = counts();
    // Exactly one fewer: the controller's own listener has gone, and those of other parts on the
    // same bus stay.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] - 1) << "event " << i;

    // Raising every one of them now touches nothing the controller drives.
    bus.Trigger(PlayerDamagedEvent(5.f));
    bus.Trigger(PlayerHealedEvent(5));
    bus.Trigger(GoldGainedEvent(1000));
    bus.Trigger(GoldSpentEvent(10));
    bus.Trigger(SkillUnlockedEvent(SkillEnum::FireBall));
    bus.Trigger(MaxHpUpgradedEvent());
    bus.Trigger(WaveCommencedEvent(2, 3, 1));
    bus.Trigger(StageDefeatedEvent());
    bus.Trigger(CreatureKilledEvent());
    bus.Trigger(ChestOpenedEvent());
    bus.Trigger(MagicMissileSkinChangedEvent());
    bus.Trigger(ManaChangedEvent());
    bus.Trigger(ChestGainedEvent());
    game.Tick(10);
    // The texts and the lock still show their state from before the events. A controller still
    // listening would have reacted to the 1000 gold, the new wave and the unlocked fire ball.
    EXPECT_EQ(ui.GoldText->Value, "0");
    EXPECT_EQ(ui.WaveText->Value, "1/2");
    EXPECT_TRUE(ui.SkillLocks[1]->GetGameObject().ActiveSelf());
}

// A gameplay scene over an environment that lacks the crystal.
struct BareEnvironment {
    // Registers the real gameplay scene with a bare environment in place of environment 1. The
    // scene builder captures this, so the object has to stay where it was made for as long as the
    // world may build scenes.
    explicit BareEnvironment(bool crystalObjectWithoutController) {
        // Shared with the scene builder, which keeps the assets alive after this constructor
        // returns.
        auto assets = std::make_shared<ContentAssets>();
        world.GetScenes().Register(GameScenes::GAMEPLAY_SCENE, 0,
                                   [this, assets](engine::World& w, engine::Scene& s) {
                                       GameplaySceneBuilder::Build(w, s, store, *assets);
                                   });
        world.GetScenes().Register("Bare", 1,
                                   [crystalObjectWithoutController](engine::World& w, engine::Scene&) {
                                       w.CreateGameObject("Terrain");
                                       if (crystalObjectWithoutController) w.CreateGameObject("Hub_Crystal");
                                   });
        world.GetScenes().LoadSceneImmediate(GameScenes::GAMEPLAY_SCENE);
    }
    // Declared ahead of the world, so it is built first and destroyed last and outlives the scenes
    // that were built over it.
    engine::MemoryStore store;
    engine::World world;
};

class MissingCrystal : public ::testing::TestWithParam<bool> {};

// Runs twice: with no crystal object at all, and with one of the right name that lacks its
// controller. Both must end in the same stop, since a name alone is no crystal.
TEST_P(MissingCrystal, StopsTheBootWithALogLineAndKeepsRunning) {
    engine::LogCapture log;
    BareEnvironment game(GetParam());
    // Well over the 72 frames a full boot needs, so a boot that merely lagged would have reached
    // its later steps by now.
    for (int i = 0; i < 120; ++i)
        game.world.Tick(FRAME);
    EXPECT_TRUE(log.Contains("Crystal is null!"));
    EXPECT_FALSE(log.Contains("Crystal NOT null!"));
    // These two steps come after the crystal check in the boot order, so their absence shows that
    // the boot ended there and did not just log the problem and go on.
    EXPECT_FALSE(log.Contains("Assigning object pool holder"));
    EXPECT_FALSE(log.Contains("Assigning event handlers"));
    GameController& controller = *game.world.Find("GameController")->GetComponent<GameController>();
    EXPECT_TRUE(controller.BootStopped());
    EXPECT_FALSE(controller.Crystal);
    // The player is left on the loading screen: the menu must not open over a scene that is not
    // complete.
    EXPECT_FALSE(controller.UI->MainMenu->ActiveSelf());
    EXPECT_TRUE(controller.UI->LoadingScreen->GetGameObject().ActiveSelf());
    // rfind with position 0 can match only at the start of the line, so this looks for the prefix
    // and leaves the reason after it open.
    auto stopped = std::find_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& line) { return line.rfind("Boot stopped: ", 0) == 0; });
    EXPECT_NE(stopped, log.Lines().end());
}

INSTANTIATE_TEST_SUITE_P(Environment, MissingCrystal, ::testing::Values(false, true));

TEST(GameControllerBoot, EmptyPoolTemplateStopsTheBootAtItsJob) {
    engine::LogCapture log;
    BootScenario game;
    // The constructor has booted the game but run no frame, so the template is emptied before the
    // job that needs it.
    game.UI()->CoinTemplate = engine::Template();
    for (int i = 0; i < 150; ++i)
        game.Tick();
    EXPECT_TRUE(log.Contains("Boot stopped: the coin template is empty"));
    EXPECT_TRUE(game.Controller()->BootStopped());
    // The menu stays away although 150 frames are twice what the 72 jobs need. The bar stands at 1
    // + 36 = 37, the last job that succeeded.
    EXPECT_FALSE(game.MenuShown());
    // The jobs before the coins ran: profile, 10 + 3 + 3 + 20 projectiles.
    EXPECT_EQ(game.Loading()->CurrentProgress, 37);
    // A stop drops the jobs still waiting, so no later frame can pick them up.
    EXPECT_TRUE(game.Controller()->LoadingJobs.empty());
}

TEST(GameControllerBoot, EnvironmentSwitchOnceUnlockedReloadsWithTheOtherEnvironment) {
    BootScenario game([](engine::KeyValueStore& store) { store.SetInt("GameShared", 5); });
    game.RunToMenu();
    GameController* first = game.Controller();
    first->ChangeScene();
    // Checked without a tick: ChangeScene itself stores the choice, hides the menu and puts the
    // empty loading bar back.
    EXPECT_EQ(game.Store().GetInt("SelectedScene"), 2);
    EXPECT_FALSE(game.UI()->MainMenu->ActiveSelf());
    EXPECT_TRUE(game.Loading()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(game.Loading()->ProgressBar->FillAmount, 0.f);
    // The old controller is still alive here. The handle turning false later proves that the scene
    // was built anew and not just changed in place.
    engine::Handle<GameController> old(first);
    // This waits for the new boot because the menu has already been hidden. With the old menu
    // still showing it would return at once.
    game.RunToMenu();
    EXPECT_FALSE(old);
    ASSERT_TRUE(game.MenuShown());
    EXPECT_EQ(game.Controller()->CurrentEnviroScene(), 2);
    EXPECT_EQ(game.World().GetScenes().GetActiveScene()->BuildIndex(), 2);
    EXPECT_FALSE(game.Controller()->SunlightParticles->ActiveSelf());

    // And back to the day.
    game.Controller()->ChangeScene();
    game.RunToMenu();
    EXPECT_EQ(game.Store().GetInt("SelectedScene"), 1);
    EXPECT_EQ(game.World().GetScenes().GetActiveScene()->BuildIndex(), 1);
}

TEST(GameControllerBoot, EnvironmentSwitchStaysLockedBeforeTheFifthShare) {
    BootScenario game([](engine::KeyValueStore& store) { store.SetInt("GameShared", 4); });
    game.RunToMenu();
    engine::Handle<GameController> controller(game.Controller());
    controller->ChangeScene();
    // Frames enough for a requested reload to begin. The controller surviving them shows that none
    // was asked for, and the missing key shows that a refused switch stores nothing.
    game.Tick(5);
    EXPECT_TRUE(controller);
    EXPECT_FALSE(game.Store().HasKey("SelectedScene"));
    EXPECT_TRUE(game.MenuShown());
}

TEST(GameControllerBoot, QuitGameAsksThePlatformToQuit) {
    BootScenario game;
    game.RunToMenu();
    game.Controller()->QuitGame();
    EXPECT_TRUE(game.World().GetPlatform().QuitRequested());
    // The request is honoured before the next frame: of the ten asked for, none runs.
    EXPECT_EQ(game.app->RunFrames(10), 0);
}

// A device where the game cannot close itself, as a browser's page cannot close its tab.
class TabPlatform final : public engine::Platform {
public:
    // Everything else keeps the behaviour of the base platform, so any difference in the menu
    // comes from this one answer.
    bool CanQuit() const override { return false; }
};

TEST(GameControllerBoot, TheMenuOffersQuitOnlyWhereTheGameCanCloseItself) {
    // A button that was never built and one that is switched off both count as not offered.
    auto quitShown = [](BootScenario& game) {
        game.RunToMenu();
        engine::GameObject* quit = game.UI()->MainMenu->FindInDescendants("QuitButton");
        return quit && quit->ActiveInHierarchy();
    };
    BootScenario desktop;
    EXPECT_TRUE(quitShown(desktop));
    // The platform has to be handed to the constructor, which sets it on the world before the
    // boot.
    BootScenario page(std::make_unique<TabPlatform>());
    ASSERT_TRUE(page.booted);
    EXPECT_FALSE(quitShown(page));
    // The rest of the menu is there as on the desktop.
    EXPECT_TRUE(page.MenuShown());
    // Found by the same search as the quit button, so the result above is not due to a menu that
    // failed to build.
    EXPECT_TRUE(page.UI()->MainMenu->FindInDescendants("OptionsButton")->ActiveInHierarchy());
}

}  // namespace
}  // namespace velmora::testing
