// The upgrade menu's gold-for-a-video on the real game booted headless: the
// scene's house ad plays over the open menu and pays only when watched to its end.
#include <gtest/gtest.h>

#include "ads/AdsConfig.h"
#include "ads/HouseVideoAdNetwork.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "flow/GameController.h"
#include "menus/UpgradeMenuController.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

class UpgradeMenuVideo : public MenuScenario {
public:
    UpgradeMenuVideo()
        : MenuScenario([](engine::KeyValueStore& store) { store.SetInt(profile_keys::GOLD, 50); }) {
        RunToIdleMenu();
        ClickNamed("UpgradeButton");
        Tick(160);
    }
    UpgradeMenuController& Menu() { return *Controller()->UpgradeMenuController; }
    HouseVideoAdNetwork& Network() { return Service<HouseVideoAdNetwork>(); }
    int Gold() { return Service<PlayerService>().Gold; }
    void WaitUntilReady() {
        for (int i = 0; i < 300 && !Network().IsReady(AdsConfig::RewardedVideoPlacementId); ++i)
            Tick();
        ASSERT_TRUE(Network().IsReady(AdsConfig::RewardedVideoPlacementId));
    }
    void Seconds(float seconds) { Tick(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST(UpgradeMenuVideoScenario, OnlyAVideoWatchedToItsEndPaysTheGold) {
    UpgradeMenuVideo game;
    ASSERT_TRUE(game.Menu().GetGameObject().ActiveInHierarchy());
    const int reward = game.Menu().AdRewardGold();
    ASSERT_GT(reward, 0);
    game.WaitUntilReady();

    // Skipped: nothing paid.
    game.Menu().PlayRewardedVideoPrompt();
    ASSERT_TRUE(game.Network().IsPlaying());
    engine::GameObject* overlay = game.World().Find("HouseAd");
    ASSERT_NE(overlay, nullptr);
    game.Seconds(HouseVideoAdNetwork::SKIP_AFTER_SECONDS + 0.2f);
    engine::GameObject* skip = overlay->FindInDescendants("Skip");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->ActiveInHierarchy());
    game.Click(*skip);  // a real tap on the overlay's button
    EXPECT_FALSE(game.Network().IsPlaying());
    EXPECT_EQ(game.Gold(), 50);

    // Watched to the end: paid once and saved.
    game.WaitUntilReady();
    game.Menu().PlayRewardedVideoPrompt();
    game.Seconds(HouseVideoAdNetwork::AD_SECONDS - 0.5f);
    EXPECT_EQ(game.Gold(), 50);
    game.Seconds(1.f);
    EXPECT_FALSE(game.Network().IsPlaying());
    EXPECT_EQ(game.Gold(), 50 + reward);
    EXPECT_EQ(game.Store().GetInt(profile_keys::GOLD), 50 + reward);
}

}  // namespace
}  // namespace velmora::testing
