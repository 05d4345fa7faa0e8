// What a kill throws out in the booted game: its coins, flying to the gold
// counter, its gold 4 game seconds later, and now and then a mana ball; and
// every kill's gold of a stage played to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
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

// The whole way of a kill's gold in a stage played to its end, enemies killed as
// a spell kills them (Enemy::TakeDamage): the profile, the stage tally and the
// HUD counter each get it once, 4 game seconds after the kill. A stage lost
// with a kill's gold still on its way pays it at the defeat instead, once, and
// it counts in the stage's gold all the same.
class KillGold : public ::testing::TestWithParam<bool> {};

TEST_P(KillGold, ReachesTheProfileTheTallyAndTheCounterOnce) {
    const bool won = GetParam();
    OutcomeScenario game;
    game.StartStage();
    GameEventBus& bus = game.Service<GameEventBus>();
    engine::Text& counter = *game.UI()->GoldText;
    const engine::Time& time = game.World().GetTime();
    struct Payment {
        int Gold;
        double At;  // game seconds
    };
    std::vector<Payment> owed, paid;
    std::vector<std::string> shown;
    const int listener = 0;
    bus.On<CreatureKilledEvent>(&listener, [&](CreatureKilledEvent& e) {
        if (e.GoldReward > 0) owed.push_back({e.GoldReward, time.GameTime()});
    });
    bus.On<GoldGainedEvent>(&listener, [&](GoldGainedEvent& e) {
        paid.push_back({e.Amount, time.GameTime()});
        shown.push_back(counter.Value);  // the counter has heard it first
    });
    const int gold = game.Profile().Gold;

    double defeat = 0.0;
    if (won) {
        game.WinStage();
    } else {
        // Kills until the gold of some is on its way (one ordinary kill in three carries gold).
        for (int kills = 0; owed.size() < 3 || paid.size() == owed.size(); ++kills) {
            ASSERT_LT(kills, 60);
            ASSERT_TRUE(game.RunUntil([&] { return !game.LivingEnemies().empty(); }));
            game.KillOne(*game.LivingEnemies().front());
            game.Tick();
        }
        game.Profile().TakeDamage(1e6f);
        ASSERT_TRUE(game.RunUntil([&] { return game.Controller()->AwaitingRestart; }));
        defeat = time.GameTime();
    }
    game.Tick(60 * 10);  // ten more seconds: nothing comes twice
    ASSERT_TRUE(game.Controller()->GoldCreditSequences.empty());

    // A credit comes on the first frame 4 game seconds after its kill, or at the defeat.
    constexpr double DELAY = 4.0, FRAME = 1.0 / 60, EPSILON = 1e-4;
    ASSERT_EQ(paid.size(), owed.size());
    int total = 0;
    for (size_t i = 0; i < owed.size(); ++i) {
        total += owed[i].Gold;
        EXPECT_EQ(paid[i].Gold, owed[i].Gold) << "kill " << i;
        EXPECT_EQ(shown[i], GameController::FormatGold(total)) << "kill " << i;
        const double after = paid[i].At - owed[i].At;
        EXPECT_LE(after, DELAY + FRAME + EPSILON) << "kill " << i;
        if (won || paid[i].At < defeat) {
            EXPECT_GE(after, DELAY - EPSILON) << "kill " << i;
        }
    }
    if (!won) {
        EXPECT_EQ(paid.back().At, defeat) << "paid at the defeat, ahead of its time";
        EXPECT_LT(paid.back().At - owed.back().At, DELAY);
    }
    EXPECT_EQ(game.Profile().Gold, gold + total);
    EXPECT_EQ(game.Controller()->GoldGainedInStage, total);
    EXPECT_EQ(counter.Value, GameController::FormatGold(total));
    bus.Off<CreatureKilledEvent>(&listener);
    bus.Off<GoldGainedEvent>(&listener);
}

INSTANTIATE_TEST_SUITE_P(StageWonOrLost, KillGold, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Won" : "Lost"); });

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
