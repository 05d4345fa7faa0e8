// AdMobController without a banner network: the banner calls the game makes,
// the ad request it would send, and a rewarded ad that never fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "ads/AdMobConfig.h"
#include "ads/AdMobController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace velmora::testing {
namespace {

// Drives a controller on a bare world and reads the outcome from the captured log, the returned
// request and static members. The test-mode text, the banner flag and the rewarded ad are static,
// so they outlive the world a test builds and carry over to the next test. No frame is run: the
// calls are checked as soon as they return.
TEST(AdMobController, BannerCallsWithNoBannerViewOnlyLog) {
    engine::World world;
    auto* adMob = world.CreateGameObject("Ads")->AddComponent<AdMobController>();
    engine::LogCapture log;
    adMob->ShowBanner();
    EXPECT_TRUE(log.Contains("Cannot show null banner"));
    EXPECT_FALSE(AdMobController::ShowingBanner);
    adMob->HideBanner();
    EXPECT_TRUE(log.Contains("Hiding banner"));
    EXPECT_FALSE(AdMobController::ShowingBanner);
}

TEST(AdMobController, TheAdRequestListsThisDeviceUnlessTestModeIsExactlyFalse) {
    // A copy, because the loop overwrites the shared setting that later tests read.
    const std::string saved = AdMobConfig::IsTestMode;
    const struct {
        const char* testMode;
        size_t devices;
    } cases[] = {{"false", 2}, {"False", 3}, {"true", 3}};
    for (const auto& c : cases) {
        AdMobConfig::IsTestMode = c.testMode;
        AdRequest request = AdMobController::GetAdRequest();
        // Fatal on a mismatch, since the indexes 0 to 2 used below would run past a shorter list.
        // "False" counts as test mode here: the match with "false" is case-sensitive.
        ASSERT_EQ(request.TestDevices.size(), c.devices) << c.testMode;
        EXPECT_EQ(request.TestDevices[0], "SIMULATOR");
        EXPECT_EQ(request.TestDevices[1].size(), 32u);
        EXPECT_EQ(request.Extras.at("npa"), "1");
        if (c.devices == 3) {
            const std::string& device = request.TestDevices[2];
            EXPECT_EQ(device.size(), 32u);
            EXPECT_TRUE(std::all_of(device.begin(), device.end(), [](char ch) { return std::isxdigit(ch); }));
        }
    }
    AdMobConfig::IsTestMode = saved;
}

TEST(AdMobController, ARewardedAdThatFailsToLoadIsForgottenAndCannotBeShown) {
    engine::World world;
    auto* adMob = world.CreateGameObject("Ads")->AddComponent<AdMobController>();
    bool called = false;
    adMob->RewardCallback = [&](bool) { called = true; };
    engine::LogCapture log;
    adMob->CreateAndLoadRewardedVideo();
    // The failure is logged before the load call returns, so no frame is needed in between.
    EXPECT_TRUE(log.Contains("Failed to load rewarded ad: No fill"));
    EXPECT_EQ(AdMobController::RewardedVideo, nullptr);
    EXPECT_FALSE(adMob->IsRewardedVideoAvailable());
    EXPECT_FALSE(adMob->ShowRewardedVideo());
    EXPECT_TRUE(log.Contains("Not yet loaded, cancelling"));
    EXPECT_FALSE(adMob->ShowVideo());
    // Neither the failed load nor the two refused shows report to the reward callback.
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace velmora::testing
