// What a kill throws out in the booted game: its coins, flying to the gold
// counter, its gold 4 game seconds later, and now and then a mana ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "loot/CoinScript.h"
#include "profile/PlayerService.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// One kill and the range of coins it may throw; Name becomes the test's suffix, so it must be
// unique and alphanumeric.
struct KillCase {
    const char* Name;
    int GoldReward;
    int MinCoins, MaxCoins;
};

class CoinDrops : public ::testing::TestWithParam<KillCase> {};

TEST_P(CoinDrops, AKillThrowsItsCoinsAndCreditsItsGoldFourSecondsLater) {
    const KillCase& c = GetParam();
    OutcomeScenario game;
    game.StartStage();
    ObjectPool& pool = game.Service<ObjectPool>();
    // Counted before the kill so that only newly thrown coins are compared with the range.
    const size_t before = pool.GetAllActive(PoolTypeEnum::Coin).size();
    const int gold = game.Profile().Gold;

    CreatureKilledEvent kill;
    kill.GoldReward = c.GoldReward;
    kill.Position = {2.f, 0.5f, 10.f};
    game.Service<GameEventBus>().Trigger(kill);
    game.Tick();
    std::vector<IPoolable*> coins = pool.GetAllActive(PoolTypeEnum::Coin);
    const int thrown = static_cast<int>(coins.size() - before);
    EXPECT_GE(thrown, c.MinCoins);
    EXPECT_LE(thrown, c.MaxCoins);

    // With the tick above this makes 211 frames, still short of the 240 at which the gold is due.
    game.Tick(60 * 3 + 30);  // 3.5 s: the coins are flying to the counter
    for (IPoolable* coin : coins) {
        auto* script = dynamic_cast<CoinScript*>(coin);
        EXPECT_TRUE(script->GetTransform().Parent() == &game.Controller()->CameraCoinHolder->GetTransform());
    }
    EXPECT_EQ(game.Profile().Gold, gold) << "the coins credit nothing";
    // Brings the total to 247 frames, just past 4 s. The whole reward arrives in one sum, however
    // many coins flew.
    game.Tick(36);  // 4.1 s
    EXPECT_EQ(game.Profile().Gold, gold + c.GoldReward);
    EXPECT_EQ(game.Controller()->GoldGainedInStage, c.GoldReward);
    EXPECT_EQ(game.Controller()->CreaturesKilledInStage, 1);
}

// Small rewards throw one coin per gold piece. A reward of 50 throws between 6 and 10 coins yet
// still credits 50, and a reward of 0 throws none.
INSTANTIATE_TEST_SUITE_P(Kills, CoinDrops,
                         ::testing::Values(KillCase{"Four", 4, 4, 4}, KillCase{"Six", 6, 6, 6},
                                           KillCase{"Fifty", 50, 6, 10}, KillCase{"None", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ManaBallDrops, AboutOneKillInTwentyDropsAManaBallThatFliesToTheOrb) {
    OutcomeScenario game;
    game.RunToMenu();
    ObjectPool& pool = game.Service<ObjectPool>();
    CreatureKilledEvent kill;
    // All 400 kills fall in one frame, so the balls start together and can be counted before the
    // first one lands.
    for (int i = 0; i < 400; ++i)
        game.Service<GameEventBus>().Trigger(kill);
    game.Tick();
    const auto balls = pool.GetAllActive(PoolTypeEnum::ManaBall).size();
    // The drop is random: at 1 in 20 the spread is about 4.4 balls around 20, so the bounds of 8
    // and 36 leave wide room for chance.
    EXPECT_GE(balls, 8u);  // 20 expected
    EXPECT_LE(balls, 36u);
    // Emptied so that what the orb receives is measured from zero. Each ball pays one point, and
    // those beyond MAX_MANA add nothing.
    game.Profile().Mana = 0;
    game.Tick(60 * 4 + 10);
    EXPECT_EQ(game.Profile().Mana, std::min<int>(static_cast<int>(balls), PlayerService::MAX_MANA));
    game.Tick(60);
    // Balls that arrived at a full orb must go back to the pool as well.
    EXPECT_TRUE(pool.GetAllActive(PoolTypeEnum::ManaBall).empty());
}

}  // namespace
}  // namespace velmora::testing
