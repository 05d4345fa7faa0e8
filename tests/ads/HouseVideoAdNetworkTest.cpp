// Our own video ad network played through AdsController: readiness after
// start-up, the house ad's overlay, its real-time countdown and its Skip button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsConfig.h"
#include "ads/AdsController.h"
#include "ads/HouseVideoAdNetwork.h"
#include "content/scenes/HouseAdBuilder.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace velmora::testing {
namespace {

// Plays the house network's ads through the real AdsController, with the game clock stopped and
// frames ticked by hand. A placement first has to load; a request then puts up an overlay with a
// countdown, and the ad ends by running out or by a skip. Either end reaches the two callbacks,
// whose calls are logged in order, and loading starts over before the next ad can be shown.
constexpr float FRAME = 1.f / 60.f;

struct HouseAdWorld {
    HouseAdWorld() {
        container.BindInstance<engine::World>(world);
        container.BindInstance<engine::KeyValueStore>(store);
        container.BindSingle<HouseVideoAdNetwork>();
        // The container owns the single network. The overlay builder is set on that instance, and
        // the same instance is bound as the interface, so the controller and the test work on one
        // object.
        network = &container.Resolve<HouseVideoAdNetwork>();
        network->BuildOverlay = HouseAdBuilder::Build;
        container.BindInstance<IVideoAdNetwork>(*network);
        ads = world.CreateGameObject("Ads")->AddComponent<AdsController>();
        container.InjectHierarchy(ads->GetGameObject());
        ads->Callback = [this] { calls.push_back("Callback"); };
        ads->RewardedCallback = [this](ShowResultEnum r) {
            calls.push_back("Rewarded " + std::to_string(static_cast<int>(r)));
        };
        // Ads run on real time: the stopped game clock does not hold them up.
        world.GetTime().SetTimeScale(0.f);
    }
    void Seconds(float seconds) {
        // The half rounds to the nearest frame, since the division can land just below a whole
        // number: 2 seconds give 120 frames and 3.1 seconds give 186.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
            world.Tick(FRAME);
    }
    bool RewardedReady() const { return network->IsReady(AdsConfig::RewardedVideoPlacementId); }
    engine::GameObject* Overlay() { return world.Find("HouseAd"); }
    // Null when no overlay is up, so a test can check for the ad and its button in one step.
    engine::GameObject* Skip() {
        engine::GameObject* overlay = Overlay();
        return overlay ? overlay->FindInDescendants("Skip") : nullptr;
    }

    engine::MemoryStore store;
    engine::Container container;
    engine::World world;
    HouseVideoAdNetwork* network = nullptr;
    AdsController* ads = nullptr;
    std::vector<std::string> calls;
};

TEST(HouseVideoAds, PlacementsBecomeReadyShortlyAfterStartUp) {
    HouseAdWorld game;
    // Stops a quarter of a second short; the half second below then ends a quarter past the mark,
    // which keeps the test clear of frame rounding.
    game.Seconds(HouseVideoAdNetwork::READY_SECONDS - 0.25f);
    EXPECT_FALSE(game.RewardedReady());
    game.Seconds(0.5f);
    EXPECT_TRUE(game.RewardedReady());
    EXPECT_TRUE(game.network->IsReady(AdsConfig::VideoPlacementId));
    EXPECT_FALSE(game.network->IsReady("elsewhere"));
}

TEST(HouseVideoAds, AnAdWatchedToItsEndFinishesAndTheNextOneLoads) {
    HouseAdWorld game;
    // Has to cover the loading time, or the request below would find nothing ready.
    game.Seconds(2.f);
    game.ads->ShowRewardedVideo();
    game.world.Tick(FRAME);
    ASSERT_NE(game.Overlay(), nullptr);
    EXPECT_TRUE(game.network->IsPlaying());
    // The placement being played does not count as ready, so a second ad cannot be asked for on
    // top of it.
    EXPECT_FALSE(game.RewardedReady());
    engine::GameObject* caption = game.Overlay()->FindInDescendants("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->Value, "Advertisement");
    EXPECT_EQ(game.Overlay()->FindInDescendants("Countdown")->GetComponent<engine::Text>()->Value, "6");
    EXPECT_FALSE(game.Skip()->ActiveSelf());

    game.network->Skip();  // too early: ignored
    game.Seconds(3.f);
    // 181 frames have run since the request, about 3.02 seconds. Some 2.98 of the six seconds are
    // left and the label reads 3, so the rest is not cut down to whole seconds.
    EXPECT_EQ(game.Overlay()->FindInDescendants("Countdown")->GetComponent<engine::Text>()->Value, "3");
    EXPECT_TRUE(game.calls.empty());
    // Brings the total to 367 frames, about 6.12 seconds, just past the end.
    game.Seconds(3.1f);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Callback", "Rewarded 2"}));
    game.world.Tick(FRAME);
    EXPECT_EQ(game.Overlay(), nullptr);
    // The next ad begins loading when this one ends and is not ready a frame later.
    EXPECT_FALSE(game.RewardedReady());
    game.Seconds(HouseVideoAdNetwork::READY_SECONDS + 0.1f);
    EXPECT_TRUE(game.RewardedReady());
}

TEST(HouseVideoAds, TheSkipButtonAppearsAfterTwoSecondsAndSkips) {
    HouseAdWorld game;
    game.Seconds(2.f);
    game.ads->ShowRewardedVideo();
    game.Seconds(HouseVideoAdNetwork::SKIP_AFTER_SECONDS + 0.1f);
    ASSERT_NE(game.Skip(), nullptr);
    ASSERT_TRUE(game.Skip()->ActiveSelf());
    game.Skip()->GetComponent<engine::Button>()->Press();
    game.world.Tick(FRAME);
    // A skip calls both callbacks like a full view; only the number, 1 in place of 2, tells the
    // caller not to pay.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Callback", "Rewarded 1"}));
    EXPECT_FALSE(game.network->IsPlaying());
}

}  // namespace
}  // namespace velmora::testing
