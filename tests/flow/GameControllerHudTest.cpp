// The HUD: its texts and colours exactly, and how the bars, punches and the
// stage number follow the profile on the real game booted headless.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/Hider.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "presentation/WaveAnimationScript.h"
#include "profile/PlayerService.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

// Table tests call GameController's formatting and colour functions directly; the other tests use
// a fixture that boots the game to the idle menu. Those change PlayerService through its methods,
// or write a field and then trigger the matching event or call the controller's update method
// themselves. They then tick frames and read the widgets through UIHolder. One tick is a sixtieth
// of a second, so 30 frames make the half second that the HUD tweens take, and most waits add one
// more frame to land past the end.
constexpr int HALF_SECOND = 30;

TEST(HudTexts, GoldCounterGroupsThousandsWithSingleSpaces) {
    // The rows sit where grouping changes: 999 has no space, 1000 gets its first, 1234567 needs
    // two. The minus sign is not counted as a digit, so -1000 gives "-1 000", and the largest int
    // must pass without overflow.
    const std::pair<int, const char*> cases[] = {{0, "0"},          {7, "7"},
                                                 {999, "999"},      {1000, "1 000"},
                                                 {65536, "65 536"}, {1234567, "1 234 567"},
                                                 {-1000, "-1 000"}, {2147483647, "2 147 483 647"}};
    for (auto [gold, text] : cases)
        EXPECT_EQ(GameController::FormatGold(gold), text) << gold;
}

TEST(HudTexts, WaveCounterShowsWaveSlashCount) {
    const struct {
        int wave, waves;
        const char* text;
    } cases[] = {{1, 2, "1/2"}, {2, 3, "2/3"}, {3, 3, "3/3"}, {10, 12, "10/12"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameController::FormatWave(c.wave, c.waves), c.text);
}

TEST(HudTexts, HealthBarRunsFromGreenThroughYellowToRed) {
    // Only one channel moves in each half. Above 0.5 red climbs as health falls, so 0.75 gives red
    // 0.5 with green full; below it green drops, so 0.25 gives green 0.5 with red full. Ratios
    // outside 0 to 1 take the colour of the nearer end.
    const struct {
        float ratio;
        glm::vec4 color;
    } cases[] = {{1.f, {0.f, 1.f, 0.f, 1.f}},    {0.5f, {1.f, 1.f, 0.f, 1.f}},   {0.f, {1.f, 0.f, 0.f, 1.f}},
                 {0.25f, {1.f, 0.5f, 0.f, 1.f}}, {0.75f, {0.5f, 1.f, 0.f, 1.f}}, {1.5f, {0.f, 1.f, 0.f, 1.f}},
                 {-0.2f, {1.f, 0.f, 0.f, 1.f}}};
    for (const auto& c : cases) {
        glm::vec4 color = GameController::HealthBarColor(c.ratio);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], c.color[i], 1e-5f) << "ratio " << c.ratio << " channel " << i;
    }
}

class Hud : public ::testing::Test {
protected:
    explicit Hud(int stage = 1)
        : game([stage](engine::KeyValueStore& store) {
              // Stage 1 leaves the key out of the store, so the default fixture starts as a fresh
              // profile does.
              if (stage > 1) store.SetInt("Stage", stage);
          }) {
        game.RunToIdleMenu();
    }

    PlayerService& profile() { return game.Service<PlayerService>(); }
    GameEventBus& bus() { return game.Service<GameEventBus>(); }
    GameController& flow() { return *game.Controller(); }
    UIHolder& ui() { return *game.UI(); }
    glm::vec3 ScaleOf(engine::GameObject& object) { return object.GetTransform().LocalScale(); }

    MenuScenario game;
};

TEST_F(Hud, DamageAnimatesTheBarOnGameTimeAndPunchesTheIconOnRealTime) {
    profile().TakeDamage(50.f);
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 1.f);  // the fill starts from where it was
    game.Tick(6);
    EXPECT_GT(ScaleOf(*ui().CrystalIcon).x, 1.f);  // punched
    EXPECT_LT(ui().HealthBar->FillAmount, 1.f);

    // A second blow 0.1 s later finishes the first at once and starts from its end.
    profile().TakeDamage(25.f);
    // Full health is 100, so the first blow aims at 0.5 and the second at 0.25. Reading 0.5 with
    // no tick in between shows that the first tween was completed, six frames into its thirty, and
    // not just dropped.
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 0.5f);
    EXPECT_NEAR(ui().HealthBar->Color.g, 1.f, 1e-5f);
    // The icon is back at its rest size before the next punch starts, so quick blows cannot add up
    // to a lasting change of scale.
    EXPECT_FLOAT_EQ(ScaleOf(*ui().CrystalIcon).x, 1.f);
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 0.25f);
    glm::vec4 quarter = GameController::HealthBarColor(0.25f);
    EXPECT_NEAR(ui().HealthBar->Color.r, quarter.r, 1e-5f);
    EXPECT_NEAR(ui().HealthBar->Color.g, quarter.g, 1e-5f);
    EXPECT_FLOAT_EQ(ScaleOf(*ui().CrystalIcon).x, 1.f);

    // In slow motion the fill slows with the game while the punch keeps real time.
    flow().ChangeTimeScale(0.1f, 0.f, -1.f);
    profile().Hp += 25.f;
    bus().Trigger(PlayerHealedEvent(25));
    // These 31 frames are only about 0.05 s of game time at scale 0.1, a tenth of the fill's half
    // second. The bar has therefore barely left 0.25 on its way to 0.5, while the punch is over.
    game.Tick(HALF_SECOND + 1);
    EXPECT_FALSE(flow().HealthHolderTween.IsActive());
    EXPECT_LT(ui().HealthBar->FillAmount, 0.4f);
}

TEST_F(Hud, HealthAtZeroEmptiesTheBarFreezesItAndSlidesTheHudOut) {
    game.ClickStart();
    game.PressReady();
    game.Tick(70);
    profile().TakeDamage(100.f);
    EXPECT_TRUE(flow().GameOvered);
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 0.f);
    EXPECT_NEAR(ui().HealthBar->Color.r, 1.f, 1e-5f);
    EXPECT_NEAR(ui().HealthBar->Color.g, 0.f, 1e-5f);
    EXPECT_FALSE(ui().CollisionPredictorTarget->ActiveSelf());
    game.Tick(40);
    // A hider still at its OriginalPosition has not slid out, so each one found under the HUD must
    // be somewhere else.
    for (Hider* hider : ui().InGameUI->GetComponentsInChildren<Hider>())
        EXPECT_NE(hider->GetTransform().LocalPosition(), *hider->OriginalPosition)
            << hider->GetGameObject().Name();

    // Health of 80 would show as a fill of 0.8 if any of the three handlers still moved the bar
    // after the game is over.
    profile().Hp = 80.f;
    bus().Trigger(PlayerHealedEvent(80));
    bus().Trigger(MaxHpUpgradedEvent());
    bus().Trigger(PlayerDamagedEvent(10.f));
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ui().HealthBar->FillAmount, 0.f);
}

TEST_F(Hud, ManaFillsTheBarAndScalesTheOrbByEighths) {
    // Full mana is 8, so 3 points give 0.375. Going from 0 up to 8 also covers an orb scaled down
    // to nothing and back to full size.
    for (int mana : {0, 3, 8}) {
        profile().Mana = mana;
        bus().Trigger(ManaChangedEvent());
        game.Tick(HALF_SECOND + 1);
        EXPECT_FLOAT_EQ(ui().ManaBar->FillAmount, mana * 0.125f) << mana;
        EXPECT_FLOAT_EQ(ScaleOf(ui().ManaBall->GetGameObject()).x, mana * 0.125f) << mana;
    }
    // Without animation the bar is set at once; the orb still grows over half a second.
    profile().Mana = 4;
    flow().UpdatePlayerMana(false);
    EXPECT_FLOAT_EQ(ui().ManaBar->FillAmount, 0.5f);
    // The orb still has the full size left by the loop's last pass, because its tween has not been
    // ticked yet.
    EXPECT_FLOAT_EQ(ScaleOf(ui().ManaBall->GetGameObject()).x, 1.f);
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ScaleOf(ui().ManaBall->GetGameObject()).x, 0.5f);
}

TEST_F(Hud, AManaChangeCutsTheNoManaShakeShortAndPutsTheBarBack) {
    engine::Transform& bar = ui().ManaBarHolder->GetTransform();
    // The rest position is taken before any shake and compared exactly, so even a small drift left
    // behind by a shake fails the test.
    glm::vec3 rest = bar.LocalPosition();
    flow().NoManaShake();
    game.Tick(5);
    EXPECT_NE(bar.LocalPosition(), rest);
    // Spending one of the 8 points must put the bar back within the call itself, as no tick comes
    // before the next check.
    profile().UseManaPoints(1);
    EXPECT_EQ(bar.LocalPosition(), rest);
    game.Tick(HALF_SECOND + 1);
    EXPECT_EQ(bar.LocalPosition(), rest);
    EXPECT_FLOAT_EQ(ui().ManaBar->FillAmount, 7 * 0.125f);

    // Left alone, the shake ends where it began.
    flow().NoManaShake();
    game.Tick(HALF_SECOND + 1);
    EXPECT_FALSE(flow().ManaBarTween.IsActive());
    EXPECT_EQ(bar.LocalPosition(), rest);
}

TEST_F(Hud, GoldCounterPunchesOnEveryGainAndSpend) {
    profile().ReceiveGold(1000);
    EXPECT_EQ(ui().GoldText->Value, "1 000");
    game.Tick(6);
    EXPECT_GT(ScaleOf(*ui().GoldHolder).x, 1.f);
    profile().SpendGold(1000);
    EXPECT_EQ(ui().GoldText->Value, "1 000");           // spending leaves the stage tally
    EXPECT_FLOAT_EQ(ScaleOf(*ui().GoldHolder).x, 1.f);  // the earlier punch finished at once
    // The scale of 1 above comes from the new punch not having been ticked yet; this check shows
    // that spending did start one.
    EXPECT_TRUE(flow().GoldHolderTween.IsActive());
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ScaleOf(*ui().GoldHolder).x, 1.f);
}

TEST_F(Hud, EveryWaveAfterTheFirstIsAnnounced) {
    bus().Trigger(WaveCommencedEvent(1, 2, 1));
    EXPECT_EQ(ui().WaveText->Value, "1/2");
    EXPECT_TRUE(flow().WaveTextTween.IsActive());
    WaveAnimationScript* banner = ui().WaveAnimation.Get();
    ASSERT_NE(banner, nullptr);
    // The first wave updates the counter and its punch but leaves the banner idle; the second wave
    // below must start it.
    EXPECT_FALSE(banner->CurrentSequence().IsActive());
    bus().Trigger(WaveCommencedEvent(2, 3, 16));
    EXPECT_EQ(ui().WaveText->Value, "2/3");
    EXPECT_TRUE(banner->CurrentSequence().IsActive());
    game.Tick(HALF_SECOND + 1);
    EXPECT_FLOAT_EQ(ScaleOf(ui().WaveText->GetGameObject()).x, 1.f);
}

class HudStageTen : public Hud {
protected:
    HudStageTen() : Hud(10) {}
};

TEST_F(HudStageTen, StageNumberIsBuiltFromDigitsAndRebuiltForANewStage) {
    engine::GameObject& holder = *ui().StageNumberHolder;
    EXPECT_TRUE(ui().StageHolder->ActiveSelf());
    ASSERT_EQ(holder.GetTransform().ChildCount(), 2);
    EXPECT_EQ(holder.Child(0)->Name(), "Digit1");
    EXPECT_EQ(holder.Child(1)->Name(), "Digit0");

    profile().Stage = 123;
    flow().UpdateStageNumber();
    // A frame passes before the count, which must then be exactly 3: two old digits left in place
    // would make it 5.
    game.Tick();
    ASSERT_EQ(holder.GetTransform().ChildCount(), 3);
    EXPECT_EQ(holder.Child(0)->Name(), "Digit1");
    EXPECT_EQ(holder.Child(1)->Name(), "Digit2");
    EXPECT_EQ(holder.Child(2)->Name(), "Digit3");
    // Side by side from the holder's left end, where the word "Stage" ends.
    engine::Rect row = holder.GetComponent<engine::RectTransform>()->ScreenRect();
    float left = row.min.x;
    for (int i = 0; i < 3; ++i) {
        engine::Rect digit = holder.Child(i)->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(digit.min.x, left, 0.5f) << "digit " << i;
        // Each digit must begin where the one before it ends, so a gap, an overlap or a wrong
        // order all fail.
        left = digit.max.x;
    }

    profile().Stage = 1;
    flow().UpdateStageNumber();
    EXPECT_FALSE(ui().StageHolder->ActiveSelf());
}

TEST_F(Hud, ASpellBoughtInTheMenuLosesItsLockAtOnce) {
    ASSERT_TRUE(ui().SkillLocks[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(flow().SkillsAvailable[1]);
    profile().SpellDamageLevels[SkillEnum::FireBall] = 1;
    // Spell level 1 counts as owned. Lock 2 is checked as well, so that a handler opening every
    // lock would not pass.
    bus().Trigger(SkillUnlockedEvent(SkillEnum::FireBall));
    EXPECT_FALSE(ui().SkillLocks[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(flow().SkillsAvailable[1]);
    EXPECT_TRUE(ui().SkillLocks[2]->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace velmora::testing
