// The development keys G, D and W on the real game, pressed as a keyboard would.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "profile/PlayerService.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

class DevKeys : public ::testing::Test {
protected:
    explicit DevKeys(bool developmentKeys = true)
        : game({}, GameAppSettings{.DevelopmentKeys = developmentKeys}) {
        game.RunToIdleMenu();
        game.ClickStart();
        game.PressReady();
        game.Tick(130);  // the waves are on
    }

    // Down on one frame, up on the next.
    void Press(char key) {
        engine::InputState& input = game.World().GetInput();
        input.InjectKey(engine::KeyFromChar(key), true);
        game.Tick();
        input.InjectKey(engine::KeyFromChar(key), false);
        game.Tick();
    }

    PlayerService& profile() { return game.Service<PlayerService>(); }
    GameController& flow() { return *game.Controller(); }

    MenuScenario game;
};

TEST_F(DevKeys, GGivesAThousandGoldThatTheCounterShows) {
    int gold = profile().Gold;
    Press('g');
    EXPECT_EQ(profile().Gold, gold + 1000);
    EXPECT_EQ(flow().GoldGainedInStage, 1000);
    EXPECT_EQ(game.UI()->GoldText->Value, "1 000");
    Press('g');  // every press counts
    EXPECT_EQ(profile().Gold, gold + 2000);
}

TEST_F(DevKeys, DDealsFiftyDamageOncePerPress) {
    engine::InputState& input = game.World().GetInput();
    input.InjectKey(engine::KeyFromChar('d'), true);
    game.Tick(10);  // held down: counts once
    input.InjectKey(engine::KeyFromChar('d'), false);
    game.Tick();
    EXPECT_FLOAT_EQ(profile().Hp, profile().MaxHp - 50.f);
    game.Tick(30);
    EXPECT_FLOAT_EQ(game.UI()->HealthBar->FillAmount, 1.f - 50.f / profile().MaxHp);
}

TEST_F(DevKeys, WWinsTheStageWithItsMadeUpTallies) {
    Press('w');
    EXPECT_EQ(flow().CreaturesKilledInStage, 10);
    EXPECT_EQ(flow().GoldGainedInStage, 200);
    EXPECT_EQ(flow().ManaGainedInStage, 6);
    // The victory's slow motion: from 1 down to 0.1 over half a real second.
    game.Tick(35);
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(game.World().GetTime().FixedDeltaTime(), 0.002f);
}

// The game a player runs (no `--dev`) has the keys off.
class DevKeysOff : public DevKeys {
protected:
    DevKeysOff() : DevKeys(false) {}
};

TEST_F(DevKeysOff, KeysDoNothingInThePlayersGame) {
    EXPECT_FALSE(flow().DevelopmentShortcuts);
    int gold = profile().Gold;
    Press('g');
    Press('d');
    Press('w');
    EXPECT_EQ(profile().Gold, gold);
    EXPECT_FLOAT_EQ(profile().Hp, profile().MaxHp);
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 1.f);
}

}  // namespace
}  // namespace velmora::testing
