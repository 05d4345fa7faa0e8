// What the controller's outcome and skin handlers keep once the game has booted.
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

// Gives each test its own game, already at the menu with nothing stored beforehand. Events are
// raised straight on the bus, so the handlers can be tested without playing a stage.
class BootedGame : public ::testing::Test {
protected:
    BootedGame() { game.RunToMenu(); }
    GameEventBus& Bus() { return game.Service<GameEventBus>(); }
    PlayerService& Profile() { return game.Service<PlayerService>(); }

    BootScenario game;
};

// The kill counts at once, but its gold waits for a delay measured in game time.
TEST_F(BootedGame, AKillIsCountedAndItsGoldCreditedFourSecondsLater) {
    int gold = Profile().Gold;
    CreatureKilledEvent kill;
    kill.GoldReward = 6;
    Bus().Trigger(kill);
    EXPECT_EQ(game.Controller()->CreaturesKilledInStage, 1);
    game.Tick(230);  // 3.83 s
    EXPECT_EQ(Profile().Gold, gold);
    // 250 frames in all make 4.17 s, so the two checks enclose the four-second mark.
    game.Tick(20);
    EXPECT_EQ(Profile().Gold, gold + 6);
    EXPECT_EQ(game.Controller()->GoldGainedInStage, 6);
}

TEST_F(BootedGame, VictoryStoresTheProgressAndAwardsMana) {
    // Starting from 1 separates adding from overwriting: the 6 awarded must give 7 in the store.
    Profile().Mana = 1;
    Bus().Trigger(StageDefeatedEvent());
    EXPECT_EQ(Profile().Stage, 2);
    EXPECT_EQ(game.Store().GetInt("Stage"), 2);
    EXPECT_EQ(game.Controller()->ManaGainedInStage, 6);  // full health
    EXPECT_EQ(game.Store().GetInt("Mana"), 7);
    EXPECT_TRUE(Profile().Indestructible);
}

TEST_F(BootedGame, VictoryAfterTheCrystalFellIsIgnored) {
    // Far more than the 100 health of a fresh profile, so the defeat comes first and the victory
    // after it must change nothing.
    Profile().TakeDamage(1000.f);
    Bus().Trigger(StageDefeatedEvent());
    EXPECT_EQ(Profile().Stage, 1);
    EXPECT_FALSE(game.Store().HasKey("Stage"));
}

TEST_F(BootedGame, SkinChangeThrowsAwayEveryPooledMissile) {
    ObjectPool& pool = game.Service<ObjectPool>();
    // One missile is taken out first, since those in use must be thrown away along with those
    // waiting.
    IPoolable* inFlight = pool.Fetch(PoolTypeEnum::Projectile_MagicMissile, {});
    ASSERT_NE(inFlight, nullptr);
    Profile().SetMagicMissileSkin(MagicMissileSkinsEnum::FireMega);
    EXPECT_TRUE(pool.GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());
    game.Tick();
    EXPECT_EQ(game.Controller()->PoolObjectsHolder->FindInDescendants("MagicMissile_ArcaneMega"), nullptr);
    // The pool is empty now, so this fetch has to build a missile from the template it is given.
    IPoolable* next =
        pool.Fetch(PoolTypeEnum::Projectile_MagicMissile,
                   game.UI()->MagicMissileTemplates[static_cast<size_t>(MagicMissileSkinsEnum::FireMega)]);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Component*>(next)->GetGameObject().Name(), "MagicMissile_FireMega");
}

}  // namespace
}  // namespace velmora::testing
