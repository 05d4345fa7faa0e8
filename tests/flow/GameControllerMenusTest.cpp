// The main menu, the stage start, pause and the time scale, on the real game
// booted headless and driven by clicks on its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyManager.h"
#include "engine/input/InputState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

// The tests walk the game from the menu through start and ready to the waves, then through pause
// and back to the menu. They mostly click buttons, and call GameController directly where a button
// is out of reach or a call has to be repeated. The order matters: ready counts only after a
// start, and the waves come two real seconds later. Ticks advance real time at 60 frames a second,
// while game time also follows the time scale, so many checks compare what moves on each clock.
// The fixture records every wave event it receives in wavesSeen.
constexpr int READY_DELAY_FRAMES = 120;  // 2 s

TEST(MenuFlowTexts, StartLabelAndWaveCountFollowTheStage) {
    // The rows sit on both sides of each change: the label switches between stages 1 and 2, the
    // wave count between 15 and 16. Stage 0 is treated like stage 1.
    const struct {
        int stage;
        const char* label;
        int waves;
    } cases[] = {
        {0, "Begin", 2}, {1, "Begin", 2}, {2, "Continue", 2}, {15, "Continue", 2}, {16, "Continue", 3}};
    for (const auto& c : cases) {
        EXPECT_STREQ(GameController::NewGameLabel(c.stage), c.label) << c.stage;
        EXPECT_EQ(GameController::WavesForStage(c.stage), c.waves) << c.stage;
    }
}

TEST(MenuFlowLog, TheFirstShowingOfTheMenuWritesItsStepsInOrder) {
    // The capture has to exist before the game does, so that lines written during boot are caught
    // too.
    engine::LogCapture log;
    MenuScenario game;
    game.RunToMenu();
    ASSERT_TRUE(game.MenuShown());
    const std::vector<std::string> expected = {
        "Unhiding main menu elements", "Setting new game text",
        "Setting parent for crystal Hub_Crystal and camera holder MainCameraHolder",
        "Filling upgrade menu view"};
    // Unrelated log lines are filtered out, but order and repeats still count: a step written
    // twice would make this list five long and fail the comparison.
    std::vector<std::string> steps;
    for (const std::string& line : log.Lines())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) steps.push_back(line);
    EXPECT_EQ(steps, expected);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. For unit quaternions that product is the cosine of half the angle between them, so the
// tolerance lets through a difference of about 1.6 degrees.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.f, 1e-4f);
}

class MenuFlow : public ::testing::Test {
protected:
    explicit MenuFlow(int stage = 1)
        : game([stage](engine::KeyValueStore& store) {
              if (stage > 1) store.SetInt("Stage", stage);
          }) {
        game.RunToIdleMenu();
        bus().On(this, &MenuFlow::OnWave);
    }
    // The handler is bound to this fixture, so it is removed before the fixture goes. The game
    // member is destroyed only after this body has run, so the bus is still there to be called.
    ~MenuFlow() override { bus().Off(this, &MenuFlow::OnWave); }

    GameEventBus& bus() { return game.Service<GameEventBus>(); }
    PlayerService& profile() { return game.Service<PlayerService>(); }
    GameController& flow() { return *game.Controller(); }
    UIHolder& ui() { return *game.UI(); }
    EnemyManager& waves() { return *flow().EnemyManager; }
    engine::Time& time() { return game.World().GetTime(); }
    engine::Transform& cameraHolder() { return flow().MainCameraHolder->GetTransform(); }

    // From the menu to waves running: start, ready, the two seconds.
    void PlayToWaves() {
        game.ClickStart();
        game.PressReady();
        game.Tick(READY_DELAY_FRAMES + 1);
        // A failed assertion here leaves only this helper and the calling test carries on, so
        // later failures in that test may just follow from this one.
        ASSERT_TRUE(waves().StageRunning());
    }

    void OnWave(WaveCommencedEvent& e) { wavesSeen.push_back(e.Wave); }

    MenuScenario game;
    std::vector<int> wavesSeen;
};

class MenuFlowAfterStageOne : public MenuFlow {
protected:
    // Stage 2 is the lowest that reads "Continue" and shows a stage number.
    MenuFlowAfterStageOne() : MenuFlow(2) {}
};

TEST_F(MenuFlow, AFreshProfileMeetsBeginWithTheCameraAtTheCrystalAndNoStageNumber) {
    EXPECT_EQ(ui().NewGameText->Value, "Begin");
    EXPECT_FALSE(ui().StageHolder->ActiveSelf());
    engine::GameObject* orbital = flow().Crystal->OrbitalCameraHolder.Get();
    ASSERT_NE(orbital, nullptr);
    // The camera holder hangs under the crystal's orbital holder in the menu, which is why its
    // pose is compared in local coordinates here.
    EXPECT_EQ(cameraHolder().Parent(), &orbital->GetTransform());
    ExpectNear(cameraHolder().LocalPosition(), {0.f, 0.1f, -0.4f});
    ExpectSameRotation(cameraHolder().LocalRotation(), engine::Transform::EulerToQuat({0.f, -30.f, 0.f}));
}

TEST_F(MenuFlowAfterStageOne, AProfilePastStageOneMeetsContinueAndItsStageNumber) {
    EXPECT_EQ(ui().NewGameText->Value, "Continue");
    EXPECT_TRUE(ui().StageHolder->ActiveSelf());
    ASSERT_EQ(ui().StageNumberHolder->GetTransform().ChildCount(), 1);
    EXPECT_EQ(ui().StageNumberHolder->Child(0)->Name(), "Digit2");
}

TEST_F(MenuFlowAfterStageOne, StartFlowsFromTheMenuThroughReadyToTheFirstWave) {
    // Health, gold, tallies and time scale are all moved off their starting values first. On an
    // untouched profile the checks after the start would pass even if nothing were reset.
    profile().TakeDamage(30.f);
    profile().ReceiveGold(50);
    flow().CreaturesKilledInStage = 4;
    flow().ManaGainedInStage = 3;
    time().SetTimeScale(0.5f);

    game.ClickStart();
    EXPECT_TRUE(flow().StartingGame);
    EXPECT_FLOAT_EQ(profile().Hp, profile().MaxHp);
    EXPECT_FALSE(profile().Indestructible);
    EXPECT_EQ(flow().GoldGainedInStage, 0);
    EXPECT_EQ(ui().GoldText->Value, "0");
    EXPECT_EQ(flow().CreaturesKilledInStage, 0);
    EXPECT_EQ(flow().ManaGainedInStage, 0);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f);
    EXPECT_EQ(ui().WaveText->Value, "1/2");
    ASSERT_TRUE(ui().StageStartAnimation);
    EXPECT_TRUE(ui().StageStartAnimation->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(ui().StageStartAnimation->PrimarySequence.IsActive());  // the title card plays

    // The camera flies back to its gameplay pose in a second of real time; the
    // menu goes off after a second of game time.
    EXPECT_EQ(cameraHolder().Parent(), &ui().Cameras->GetTransform());
    EXPECT_TRUE(ui().MainMenu->ActiveSelf());
    game.Tick(SLIDE_FRAMES);
    EXPECT_FALSE(ui().MainMenu->ActiveSelf());
    // The holder is back under Cameras, so its pose is now compared in world coordinates with the
    // stored gameplay pose.
    ExpectNear(cameraHolder().Position(), flow().BaseCameraPosition);
    ExpectSameRotation(cameraHolder().Rotation(), engine::Transform::EulerToQuat(flow().BaseCameraRotation));

    EXPECT_FALSE(ui().InGameUI->ActiveSelf());
    game.PressReady();
    EXPECT_TRUE(ui().InGameUI->ActiveSelf());
    for (auto& object : ui().ActivateOnGameStart)
        EXPECT_TRUE(object->ActiveSelf());
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 1.f);
    EXPECT_EQ(waves().StageIndex, 2);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);

    // Waves begin two real seconds after ready, not before.
    game.Tick(READY_DELAY_FRAMES - 10);
    // 110 of the 120 frames have passed here, so nothing may have started. The 12 frames that
    // follow bring the total to 122, just past the two seconds.
    EXPECT_TRUE(flow().StartingGame);
    EXPECT_FALSE(waves().StageRunning());
    EXPECT_TRUE(wavesSeen.empty());
    game.Tick(12);
    EXPECT_FALSE(flow().StartingGame);
    EXPECT_TRUE(waves().StageRunning());
    EXPECT_EQ(wavesSeen, std::vector<int>{1});
    EXPECT_EQ(ui().WaveText->Value, "1/2");
}

TEST_F(MenuFlow, TheReadyDelayRunsOnRealTime) {
    game.ClickStart();
    game.PressReady();
    // Game time stands still at scale 0, so a delay counted on it would never end and the waves
    // would never come.
    time().SetTimeScale(0.f);  // as a pause right after ready would
    game.Tick(READY_DELAY_FRAMES + 2);
    EXPECT_TRUE(waves().StageRunning());
    EXPECT_FALSE(flow().StartingGame);
}

TEST_F(MenuFlow, AStageStartsOnceHoweverOftenStartAndReadyArePressed) {
    game.ClickStart();
    profile().TakeDamage(50.f);
    // The start button is sliding away (and no longer takes clicks); a call
    // that reaches the flow anyway is ignored: the health is not restored again.
    game.ClickStart();
    flow().StartGame();
    // Full health is 100, so a second start that got through would show 100 here and not the 50
    // left by the blow.
    EXPECT_FLOAT_EQ(profile().Hp, 50.f);

    game.PressReady();
    flow().ReadyToStart();
    // If the second ready had set up a delay of its own, that would have run out by now and put
    // another 1 in the list.
    game.Tick(READY_DELAY_FRAMES + 60);
    EXPECT_EQ(wavesSeen, std::vector<int>{1});
    EXPECT_FALSE(flow().StartingGame);
    // Once the waves run a stray ready does not begin them again.
    flow().ReadyToStart();
    game.Tick(READY_DELAY_FRAMES + 2);
    EXPECT_EQ(wavesSeen, std::vector<int>{1});
}

TEST_F(MenuFlow, ReadyBeforeTheTitleCardHasPlayedDismissesItAndStartsTheStage) {
    game.ClickStart();
    game.Tick(30);
    StageStartAnimationScript& card = *ui().StageStartAnimation;
    ASSERT_TRUE(card.PrimarySequence.IsActive());
    flow().ReadyToStart();  // what the ready button calls
    // The title sequence jumped to its end: the emblem stands at full size.
    EXPECT_FLOAT_EQ(card.Shield->GetTransform().LocalScale().x, 1.f);
    EXPECT_TRUE(ui().InGameUI->ActiveSelf());
    game.Tick(READY_DELAY_FRAMES + 2);
    EXPECT_EQ(wavesSeen, std::vector<int>{1});
}

TEST_F(MenuFlow, ReadyWithoutAStageStartDoesNothing) {
    flow().ReadyToStart();
    // The wait is longer than the ready delay, so a delay wrongly set going by the stray call
    // would show up as running waves.
    game.Tick(READY_DELAY_FRAMES + 2);
    EXPECT_FALSE(ui().InGameUI->ActiveSelf());
    EXPECT_FALSE(waves().StageRunning());
    EXPECT_TRUE(ui().MainMenu->ActiveSelf());
}

// Counts physics steps, to see time stand still.
class FixedStepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

// The pause panel is see-through: the spell hint under it would show through.
// Paused by a finger and by the mouse.
TEST_F(MenuFlow, ThePausedGameShowsNoSpellHintThroughItsPanel) {
    PlayToWaves();
    game.Tick(30);
    engine::GameObject& hint = ui().InstructionText->GetGameObject();
    ASSERT_TRUE(hint.ActiveInHierarchy());
    ASSERT_EQ(ui().InstructionText->Value, "Tap to launch a magic missile.");
    // Both passes use the same game, so the second one also shows that a resumed game can be
    // paused again.
    for (bool byTouch : {true, false}) {
        SCOPED_TRACE(byTouch ? "by touch" : "by mouse");
        const glm::vec2 pause =
            ui().PauseButton->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
        if (byTouch) {
            // Press and release fall on separate frames, so the button sees a finger go down and
            // then lift, as with a real tap.
            game.World().GetInput().InjectTouch(2, engine::TouchPhase::Began, pause);
            game.Tick();
            game.World().GetInput().InjectTouch(2, engine::TouchPhase::Ended, pause);
            game.Tick(2);
        } else {
            game.Click(ui().PauseButton->GetGameObject());
        }
        ASSERT_FLOAT_EQ(time().TimeScale(), 0.f) << "the game should be paused";
        // The hint is checked through the hierarchy because it may be hidden by switching off a
        // parent and not the object itself.
        EXPECT_FALSE(hint.ActiveInHierarchy());
        game.ClickNamed("ResumeButton");
        game.Tick(30);
        EXPECT_TRUE(hint.ActiveInHierarchy());
        EXPECT_EQ(ui().InstructionText->Value, "Tap to launch a magic missile.");
    }
}

TEST_F(MenuFlow, PauseFreezesGameTimeWhileRealTimeTweensRunAndResumeRestoresIt) {
    PlayToWaves();
    auto* counter = flow().GetGameObject().AddComponent<FixedStepCounter>();
    game.Tick(30);
    // This count is taken with the waves already running, so that any spawn during the pause shows
    // as a difference.
    int spawned = waves().TotalSpawned;

    game.Click(ui().PauseButton->GetGameObject());
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    for (auto& object : ui().ActivateOnPause)
        EXPECT_TRUE(object->ActiveSelf());
    for (auto& object : ui().DeactivateOnPause)
        EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(waves().healthBarsCanvas->ActiveSelf());
    ASSERT_TRUE(ui().PauseOverlay->GetGameObject().ActiveSelf());

    // Damage while paused: the icon's punch plays out, the bar's fill waits.
    profile().TakeDamage(50.f);
    int steps = counter->steps;
    // Three real seconds are far more than the punch needs. The same 180 frames after the resume
    // do bring new enemies, which shows that the pause, and not too short a wait, kept the count
    // still here.
    game.Tick(180);
    EXPECT_NEAR(ui().PauseOverlay->Color.a, 0.25f, 1e-4f);
    EXPECT_FALSE(flow().HealthHolderTween.IsActive());
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 1.f);
    EXPECT_EQ(waves().TotalSpawned, spawned);
    EXPECT_EQ(counter->steps, steps);

    game.ClickNamed("ResumeButton");
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f);
    for (auto& object : ui().ActivateOnPause)
        EXPECT_FALSE(object->ActiveSelf());
    for (auto& object : ui().DeactivateOnPause)
        EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(waves().healthBarsCanvas->ActiveSelf());
    // The fill waited at 1 and now needs its half second of game time to reach 0.5, which is 50
    // health out of 100. 32 frames cover that with two to spare, and the overlay has to be gone by
    // then too.
    game.Tick(32);
    EXPECT_FALSE(ui().PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_NEAR(ui().HealthBar->FillAmount, 0.5f, 1e-4f);
    EXPECT_GT(counter->steps, steps);
    game.Tick(180);
    EXPECT_GT(waves().TotalSpawned, spawned);
}

TEST_F(MenuFlow, PauseDuringSlowMotionStopsItAndResumeGivesNormalSpeed) {
    PlayToWaves();
    flow().ChangeTimeScale(0.1f, 0.5f, 1.f);
    game.Tick(10);
    flow().Pause();
    flow().Pause();  // a second press changes nothing
    EXPECT_FALSE(flow().TimeTween.IsActive());
    // The slow motion had 20 of its 30 frames left when the pause came. A tween still alive would
    // have pulled the scale away from 0 during these 60.
    game.Tick(60);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    flow().Unpause();
    game.Tick(60);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(ui().PauseOverlay->GetGameObject().ActiveSelf());
}

TEST_F(MenuFlow, AFadeOutCutShortByANewPauseLeavesTheOverlayUp) {
    PlayToWaves();
    flow().Pause();
    game.Tick(40);
    flow().Unpause();
    game.Tick(10);
    flow().Pause();
    // The interrupted fade-out would have ended within these frames. If its ending still took
    // effect, it would switch off the overlay that the new pause needs.
    game.Tick(60);
    EXPECT_TRUE(ui().PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_NEAR(ui().PauseOverlay->Color.a, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
}

TEST_F(MenuFlow, ChangeTimeScaleKeepsThePhysicsStepAtTwoHundredthsOfTheScale) {
    // The physics step follows the scale: 0.5 gives 0.01 s, 2 gives 0.04 s. The step in game time
    // thus shrinks and grows with the speed.
    for (float scale : {1.f, 0.5f, 0.1f, 2.f}) {
        flow().ChangeTimeScale(scale, 0.f, -1.f);
        EXPECT_FLOAT_EQ(time().TimeScale(), scale);
        EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f * scale);
    }
    flow().ChangeTimeScale(0.f, 0.f, -1.f);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.f);
    // At scale 0 the step need not be exactly 0; a tiny positive value passes as well.
    EXPECT_LE(time().FixedDeltaTime(), 1e-5f);
}

TEST_F(MenuFlow, ATimeScaleTweenJumpsToItsStartAndEasesInOverRealTime) {
    flow().ChangeTimeScale(0.3f, 0.f, -1.f);
    // The arguments are the target scale, the duration in real seconds and the starting scale,
    // where -1 means the current one. The start of 1 must replace the 0.3 set just before, and at
    // once.
    flow().ChangeTimeScale(0.1f, 0.5f, 1.f);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    game.Tick(15);  // half way: in-cubic has covered an eighth of the fall
    // Half way through, in-cubic gives 0.5 cubed, or 0.125, so the scale should be 1 - 0.9 * 0.125
    // = 0.8875 and the physics step about 0.01775.
    float expected = 1.f + (0.1f - 1.f) * 0.125f;
    EXPECT_NEAR(time().TimeScale(), expected, 1e-3f);
    EXPECT_NEAR(time().FixedDeltaTime(), 0.02f * time().TimeScale(), 1e-6f);
    game.Tick(15);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.002f);
    EXPECT_FALSE(flow().TimeTween.IsActive());

    // From the current scale when no start is given; a new call replaces a running tween.
    flow().ChangeTimeScale(1.f, 1.f, -1.f);
    game.Tick(30);
    float midway = time().TimeScale();
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 1.f);
    flow().ChangeTimeScale(0.5f, 0.f, -1.f);
    // The replaced tween had 30 frames left, so 60 are enough to show that it no longer pushes the
    // scale towards 1.
    game.Tick(60);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.5f);
}

TEST_F(MenuFlow, OptionsDimTheScreenAndSlideTheMenuAwayAndBack) {
    std::vector<Hider*> menu = ui().MainMenu->GetComponentsInChildren<Hider>();
    ASSERT_FALSE(menu.empty());
    // With true, every hider must be at its rest position; with false, every one must be away from
    // it. The two are not opposites: a menu with some hiders at rest and others away fails both.
    auto menuAt = [&](bool shown) {
        for (Hider* hider : menu)
            if ((hider->GetTransform().LocalPosition() == *hider->OriginalPosition) != shown) return false;
        return true;
    };
    flow().OpenOptionsMenu();
    game.Tick(SLIDE_FRAMES);
    // The options dim the screen to 0.5, twice as dark as the 0.25 of a pause, on the same
    // overlay.
    EXPECT_NEAR(ui().PauseOverlay->Color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(menuAt(false));

    flow().CloseOptionsMenu();
    game.Tick(SLIDE_FRAMES);
    EXPECT_FALSE(ui().PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menuAt(true));

    // Opened twice in a row: the fade starts again from clear.
    flow().OpenOptionsMenu();
    game.Tick(10);
    flow().OpenOptionsMenu();
    EXPECT_FLOAT_EQ(ui().PauseOverlay->Color.a, 0.f);
    game.Tick(SLIDE_FRAMES);
    EXPECT_TRUE(ui().PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_NEAR(ui().PauseOverlay->Color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(menuAt(false));
}

TEST_F(MenuFlow, AfterWinningStageOneTheMenuComesBackWithContinueAndTheStageNumber) {
    PlayToWaves();
    EXPECT_EQ(ui().NewGameText->Value, "Begin");
    profile().AdvanceStage();  // what the victory does
    // The label and the camera's parent must be right as soon as this returns, while the camera's
    // pose is checked only after the slide.
    flow().ReshowMenu();
    EXPECT_TRUE(ui().MainMenu->ActiveSelf());
    EXPECT_EQ(ui().NewGameText->Value, "Continue");
    engine::GameObject* orbital = flow().Crystal->OrbitalCameraHolder.Get();
    EXPECT_EQ(cameraHolder().Parent(), &orbital->GetTransform());
    game.Tick(SLIDE_FRAMES);
    ExpectNear(cameraHolder().LocalPosition(), {0.f, 0.1f, -0.4f});
    ExpectSameRotation(cameraHolder().LocalRotation(), engine::Transform::EulerToQuat({0.f, -30.f, 0.f}));
    EXPECT_TRUE(ui().StageHolder->ActiveSelf());
    ASSERT_EQ(ui().StageNumberHolder->GetTransform().ChildCount(), 1);
    EXPECT_EQ(ui().StageNumberHolder->Child(0)->Name(), "Digit2");
    for (Hider* hider : ui().InGameUI->GetComponentsInChildren<Hider>(true))
        EXPECT_NE(hider->GetTransform().LocalPosition(), *hider->OriginalPosition)
            << hider->GetGameObject().Name();

    // The next start reads 1/2 again and the menu's start button works as before.
    game.ClickStart();
    EXPECT_TRUE(flow().StartingGame);
    EXPECT_EQ(ui().WaveText->Value, "1/2");
}

TEST_F(MenuFlow, StageSixteenHasThreeWavesFromTheStart) {
    // The stage changes after the menu has already been shown, so the start has to work out the
    // wave count from the profile as it is at that moment.
    profile().Stage = 16;
    game.ClickStart();
    EXPECT_EQ(ui().WaveText->Value, "1/3");
}

}  // namespace
}  // namespace velmora::testing
