// What the controller's event handlers show and keep once the game has booted.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "engine/ui/Graphic.h"
#include "profile/PlayerService.h"
#include "tests/flow/BootScenario.h"

namespace velmora::testing {
namespace {

class BootedGame : public ::testing::Test {
protected:
    BootedGame() { game.RunToMenu(); }
    GameEventBus& Bus() { return game.Service<GameEventBus>(); }
    PlayerService& Profile() { return game.Service<PlayerService>(); }

    BootScenario game;
};

TEST(GoldCounter, GroupsThousandsWithSpaces) {
    const std::pair<int, const char*> cases[] = {{0, "0"},          {7, "7"},
                                                 {999, "999"},      {1000, "1 000"},
                                                 {65536, "65 536"}, {1234567, "1 234 567"},
                                                 {-1000, "-1 000"}, {2147483647, "2 147 483 647"}};
    for (auto [gold, text] : cases)
        EXPECT_EQ(GameController::FormatGold(gold), text) << gold;
}

TEST_F(BootedGame, GoldGainedAddsToTheStageTallyAndTheCounterShowsIt) {
    Profile().ReceiveGold(1000);
    EXPECT_EQ(game.Controller()->GoldGainedInStage, 1000);
    EXPECT_EQ(game.UI()->GoldText->Value, "1 000");
    Profile().SpendGold(400);  // a purchase punches the counter but leaves the tally
    EXPECT_EQ(game.UI()->GoldText->Value, "1 000");
    EXPECT_TRUE(game.Controller()->GoldHolderTween.IsActive());
}

TEST_F(BootedGame, AKillIsCountedAndItsGoldCreditedFourSecondsLater) {
    int gold = Profile().Gold;
    CreatureKilledEvent kill;
    kill.GoldReward = 6;
    Bus().Trigger(kill);
    EXPECT_EQ(game.Controller()->CreaturesKilledInStage, 1);
    game.Tick(230);  // 3.83 s
    EXPECT_EQ(Profile().Gold, gold);
    game.Tick(20);
    EXPECT_EQ(Profile().Gold, gold + 6);
    EXPECT_EQ(game.Controller()->GoldGainedInStage, 6);
}

TEST_F(BootedGame, HealthManaAndWaveShowTheirValues) {
    Profile().TakeDamage(50.f);
    EXPECT_FLOAT_EQ(game.UI()->HealthBar->FillAmount, 0.5f);
    // Half health is pure yellow.
    EXPECT_NEAR(game.UI()->HealthBar->Color.r, 1.f, 1e-5f);
    EXPECT_NEAR(game.UI()->HealthBar->Color.g, 1.f, 1e-5f);
    EXPECT_NEAR(game.UI()->HealthBar->Color.b, 0.f, 1e-5f);
    Profile().UseManaPoints(4);
    EXPECT_FLOAT_EQ(game.UI()->ManaBar->FillAmount, 0.5f);
    Bus().Trigger(WaveCommencedEvent(2, 3, 16));
    EXPECT_EQ(game.UI()->WaveText->Value, "2/3");

    Profile().TakeDamage(80.f);
    EXPECT_TRUE(game.Controller()->GameOvered);
    EXPECT_FLOAT_EQ(game.UI()->HealthBar->FillAmount, 0.f);
    Profile().Hp = 100.f;
    Bus().Trigger(PlayerHealedEvent(100));  // frozen once the stage is lost
    EXPECT_FLOAT_EQ(game.UI()->HealthBar->FillAmount, 0.f);
}

TEST_F(BootedGame, BoughtSpellLosesItsLock) {
    EXPECT_TRUE(game.UI()->SkillLocks[2]->GetGameObject().ActiveSelf());
    Profile().SpellDamageLevels[SkillEnum::MagicSpear] = 1;
    Bus().Trigger(SkillUnlockedEvent(SkillEnum::MagicSpear));
    EXPECT_FALSE(game.UI()->SkillLocks[2]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game.Controller()->SkillsAvailable[2]);
    EXPECT_FALSE(game.Controller()->SkillsAvailable[1]);  // still locked: the refresh marks it unusable
}

TEST_F(BootedGame, VictoryStoresTheProgressAndAwardsMana) {
    Profile().Mana = 1;
    Bus().Trigger(StageDefeatedEvent());
    EXPECT_EQ(Profile().Stage, 2);
    EXPECT_EQ(game.Store().GetInt("Stage"), 2);
    EXPECT_EQ(game.Controller()->ManaGainedInStage, 6);  // full health
    EXPECT_EQ(game.Store().GetInt("Mana"), 7);
    EXPECT_TRUE(Profile().Indestructible);
}

TEST_F(BootedGame, VictoryAfterTheCrystalFellIsIgnored) {
    Profile().TakeDamage(1000.f);
    Bus().Trigger(StageDefeatedEvent());
    EXPECT_EQ(Profile().Stage, 1);
    EXPECT_FALSE(game.Store().HasKey("Stage"));
}

TEST_F(BootedGame, SkinChangeThrowsAwayEveryPooledMissile) {
    ObjectPool& pool = game.Service<ObjectPool>();
    IPoolable* inFlight = pool.Fetch(PoolTypeEnum::Projectile_MagicMissile, {});
    ASSERT_NE(inFlight, nullptr);
    Profile().SetMagicMissileSkin(MagicMissileSkinsEnum::FireMega);
    EXPECT_TRUE(pool.GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());
    game.Tick();
    EXPECT_EQ(game.Controller()->PoolObjectsHolder->FindInDescendants("MagicMissile_ArcaneMega"), nullptr);
    IPoolable* next =
        pool.Fetch(PoolTypeEnum::Projectile_MagicMissile,
                   game.UI()->MagicMissileTemplates[static_cast<size_t>(MagicMissileSkinsEnum::FireMega)]);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Component*>(next)->GetGameObject().Name(), "MagicMissile_FireMega");
}

}  // namespace
}  // namespace velmora::testing
