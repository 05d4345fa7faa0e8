// AdsController against a scripted network: consent at start-up and on change,
// the rewarded and plain video requests, availability and the end-of-ad callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsConfig.h"
#include "ads/AdsController.h"
#include "ads/VideoAdNetwork.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/util/Log.h"

namespace velmora::testing {
namespace {

// Runs the controller against a fake network that records what it is told and plays nothing by
// itself. AdsWorld wires the store, the network and the world together, runs one frame and then
// logs both callbacks into a single ordered list. A test marks placements as ready, makes a
// request, checks what was shown, and ends the ad by hand with Finish, which reports back through
// the registered listeners.
constexpr float FRAME = 1.f / 60.f;

// Show only records the placement and leaves it ready, so a second request succeeds and the result
// stays open until the test calls Finish.
class ScriptedNetwork : public IVideoAdNetwork {
public:
    std::map<std::string, std::string> metaData;
    std::vector<IVideoAdListener*> listeners;
    std::optional<std::string> initialisedWith;
    std::set<std::string> ready;
    std::vector<std::string> shown;

    void SetMetaData(const std::string& name, const std::string& key, const std::string& value) override {
        // Name and key are joined with a dot, so the consent flag is found under "gdpr.consent".
        metaData[name + "." + key] = value;
    }
    void AddListener(IVideoAdListener* l) override { listeners.push_back(l); }
    void RemoveListener(IVideoAdListener* l) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void Initialize(const std::string& gameId, bool) override { initialisedWith = gameId; }
    bool IsReady(const std::string& placement) const override { return ready.count(placement) != 0; }
    void Show(const std::string& placement) override { shown.push_back(placement); }

    void Finish(const std::string& placement, ShowResultEnum result) {
        // Walks a copy, so a listener that removes itself during the callback does not invalidate
        // the loop.
        for (IVideoAdListener* l : std::vector<IVideoAdListener*>(listeners))
            l->OnVideoAdFinished(placement, result);
    }
};

struct AdsWorld {
    explicit AdsWorld(std::optional<std::string> storedConsent = std::nullopt) {
        // Must be stored before the component starts, because the consent is passed on at
        // start-up. Without a value the key stays absent, which is the case of a player who has
        // not been asked.
        if (storedConsent) store.SetString(AdsController::ADS_CONSENT_KEY, *storedConsent);
        container.BindInstance<engine::World>(world);
        container.BindInstance<engine::KeyValueStore>(store);
        container.BindInstance<IVideoAdNetwork>(network);
        ads = world.CreateGameObject("Ads")->AddComponent<AdsController>();
        // The component was added by hand, so its services are injected here, after the bindings
        // and before the first frame.
        container.InjectHierarchy(ads->GetGameObject());
        // After this frame the network has the consent and the game id, and the controller is
        // listening.
        world.Tick(FRAME);
        // What the callers see, in order.
        ads->Callback = [this] { calls.push_back("Callback"); };
        // The result is logged as its number: 1 is Skipped and 2 is Finished.
        ads->RewardedCallback = [this](ShowResultEnum r) {
            calls.push_back("Rewarded " + std::to_string(static_cast<int>(r)));
        };
    }
    // Members are destroyed in reverse order, so the world and its components go first, while the
    // container, the network and the store they refer to still exist.
    engine::MemoryStore store;
    ScriptedNetwork network;
    engine::Container container;
    engine::World world;
    AdsController* ads = nullptr;
    std::vector<std::string> calls;
};

TEST(AdsController, StartUpTellsTheNetworkTheStoredConsentAndListens) {
    const struct {
        std::optional<std::string> stored;
        const char* told;
    } cases[] = {{std::nullopt, "false"}, {"true", "true"}, {"false", "false"}};
    // A missing value is passed on as "false": consent has to be given explicitly.
    for (const auto& c : cases) {
        AdsWorld game(c.stored);
        EXPECT_EQ(game.network.metaData["gdpr.consent"], c.told) << c.stored.value_or("(none)");
        EXPECT_EQ(game.network.initialisedWith, AdsConfig::GameId);
        ASSERT_EQ(game.network.listeners.size(), 1u);
        // Destroying the object must take the listener off the network, or the network would keep
        // a pointer to a dead component. The frame that follows lets the destruction complete.
        game.world.Destroy(&game.ads->GetGameObject());
        game.world.Tick(FRAME);
        EXPECT_TRUE(game.network.listeners.empty());
    }
}

TEST(AdsController, ChangingConsentTellsTheNetworkAndStoresIt) {
    AdsWorld game;
    game.ads->ChangeUserAdTargetingConsent("true");
    EXPECT_EQ(game.network.metaData["gdpr.consent"], "true");
    EXPECT_EQ(game.store.GetString(AdsController::ADS_CONSENT_KEY), "true");
    game.ads->ChangeUserAdTargetingConsent("false");
    EXPECT_EQ(game.network.metaData["gdpr.consent"], "false");
    EXPECT_EQ(game.store.GetString(AdsController::ADS_CONSENT_KEY), "false");
}

TEST(AdsController, ARewardedRequestWithNoneReadyFailsOnceAndShowsNothing) {
    AdsWorld game;
    engine::LogCapture log;
    game.ads->ShowRewardedVideo();
    // An extra frame, so that a second, delayed failure would show up in the list compared below.
    game.world.Tick(FRAME);
    // The failure arrives as result 0 through the rewarded callback alone; the plain Callback is
    // not called on this path.
    EXPECT_EQ(game.calls, std::vector<std::string>{"Rewarded 0"});
    EXPECT_TRUE(game.network.shown.empty());
    EXPECT_TRUE(log.Contains("Attempting to show reward video..."));
    EXPECT_TRUE(log.Contains("Could not load rewarded video ad!"));
}

TEST(AdsController, APlainRequestWithNoneReadyCallsOnlyCallback) {
    AdsWorld game;
    engine::LogCapture log;
    game.ads->ShowVideo();
    // The rewarded callback is set as well but stays silent, the mirror image of the failed
    // rewarded request.
    EXPECT_EQ(game.calls, std::vector<std::string>{"Callback"});
    EXPECT_TRUE(game.network.shown.empty());
    EXPECT_TRUE(log.Contains("Could not load video ad!"));
}

TEST(AdsController, EveryFinishedAdCallsCallbackThenRewardedCallbackWhichStaySet) {
    AdsWorld game;
    game.network.ready = {AdsConfig::RewardedVideoPlacementId, AdsConfig::VideoPlacementId};
    engine::LogCapture log;
    game.ads->ShowRewardedVideo();
    EXPECT_TRUE(log.Contains("Playing rewarded video ad!"));
    ASSERT_EQ(game.network.shown, std::vector<std::string>{AdsConfig::RewardedVideoPlacementId});
    EXPECT_TRUE(game.calls.empty());  // the result comes with the end of the ad
    game.network.Finish(AdsConfig::RewardedVideoPlacementId, ShowResultEnum::Finished);
    // Callback comes first and the result second. Code that relies on both must expect this order.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Callback", "Rewarded 2"}));

    // A plain video reaches a still-set rewarded callback too.
    game.calls.clear();
    // Nothing is set again before this request: the callbacks used for the first ad are still in
    // place, so whoever sets a rewarded callback for one ad also hears about later ones.
    game.ads->ShowVideo();
    EXPECT_EQ(game.network.shown.back(), AdsConfig::VideoPlacementId);
    game.network.Finish(AdsConfig::VideoPlacementId, ShowResultEnum::Skipped);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Callback", "Rewarded 1"}));
}

TEST(AdsController, RewardedVideosAreSpacedByAMinuteUnlessTimeIsIgnored) {
    AdsWorld game;
    EXPECT_FALSE(game.ads->HasRewardedVideoToShow(true));  // nothing ready
    game.network.ready = {AdsConfig::RewardedVideoPlacementId};
    EXPECT_TRUE(game.ads->HasRewardedVideoToShow(true));
    // The spacing counts from the request: the ad has not been finished when the next check
    // already refuses.
    game.ads->ShowRewardedVideo();
    engine::LogCapture log;
    // The fake network still reports the placement as ready and no frame has passed, so only the
    // time rule can refuse here.
    EXPECT_FALSE(game.ads->HasRewardedVideoToShow(false));
    EXPECT_TRUE(log.Contains("No reward video to show!"));
    EXPECT_FALSE(log.Contains("Reward video possible to show."));
    // Clears the earlier lines, so the messages checked below come from the call that ignores the
    // time.
    log.Clear();
    EXPECT_TRUE(game.ads->HasRewardedVideoToShow(true));
    EXPECT_TRUE(log.Contains("Checking reward video availability..."));
    EXPECT_TRUE(log.Contains("Reward video possible to show."));
}

// Upper and lower case are treated alike here, unlike in AdMobController's request, where "False"
// still adds the third device. A text that is not a spelling of "false", such as "no", leaves test
// mode on.
TEST(AdsConfig, TestModeIsOnUnlessTheTextSaysFalse) {
    const struct {
        const char* text;
        bool testMode;
    } cases[] = {{"false", false}, {"FALSE", false}, {"FaLsE", false}, {"true", true},
                 {"True", true},   {"", true},       {"no", true},     {"_IS_TEST_MODE_", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseTestMode(c.text), c.testMode) << c.text;
    EXPECT_FALSE(AdsConfig::IsInTestMode());
    EXPECT_TRUE(AdsConfigTemplate::IsInTestMode());
}

}  // namespace
}  // namespace velmora::testing
