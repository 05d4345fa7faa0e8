/*
 * Builds ad requests, loads rewarded ads and turns ad notifications into log lines, flags and
 * calls to the game's callbacks. The banner, interstitial and rewarded ad are static and so shared
 * by all controllers, while the callbacks and the reward flag belong to one instance. A rewarded
 * ad gets its handlers in CreateAndLoadRewardedVideo, and closing it requests the next one before
 * the game hears the result.
 */
#include "ads/AdMobController.h"

#include <cstdio>
#include <functional>

#include <unistd.h>

#include "ads/AdMobConfig.h"
#include "engine/scene/Object.h"
#include "engine/util/Log.h"

namespace velmora {

namespace {
// This machine's identifier as the network would list it: a 32-digit hexadecimal hash.
std::string DeviceUniqueIdentifier() {
    // Leaving out the last byte keeps a terminator behind a truncated name; a failed call hashes
    // an empty name.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) != 0) host[0] = '\0';
    const std::size_t a = std::hash<std::string>{}(std::string("velmora:") + host);
    const std::size_t b = std::hash<std::string>{}(std::string(host) + ":device");
    // Two zero-padded halves of 16 digits and the terminator make 33 bytes.
    char text[33];
    std::snprintf(text, sizeof(text), "%016llX%016llX", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}
}  // namespace

// Reports within the call, so handlers must be set beforehand. The handler may drop the shared
// pointer to this ad, so nothing here touches the object afterwards.
void RewardedAd::LoadAd(const AdRequest&) {
    loaded = false;
    if (OnAdFailedToLoad) OnAdFailedToLoad("No fill");
}

void RewardedAd::Show() {
    if (!loaded && OnAdFailedToShow) OnAdFailedToShow("Ad not loaded");
}

AdRequest AdMobController::GetAdRequest() {
    AdRequest request;
    request.TestDevices = {SIMULATOR_DEVICE, TEST_DEVICE_ID};
    request.Extras.emplace("npa", "1");  // non-personalised ads, always
    // Case-sensitive on the raw text: "false" leaves two devices in the list, other text adds this
    // machine as a third.
    if (AdMobConfig::IsTestMode != "false") request.TestDevices.push_back(DeviceUniqueIdentifier());
    return request;
}

void AdMobController::ShowBanner() {
    if (!Banner) {
        engine::Log::Error("Cannot show null banner");
    } else if (!BannerAdLoaded) {
        engine::Log::Error("Cannot show unloaded banner");
    } else {
        engine::Log::Error("Showing banner");
        Banner->Show();
        ShowingBanner = true;
    }
}

// Works without a banner too: the flag is cleared first, and the view is told if there is one.
void AdMobController::HideBanner() {
    ShowingBanner = false;
    engine::Log::Info("Hiding banner");
    if (Banner) Banner->Hide();
}

void AdMobController::HandleBannerLoaded() {
    BannerAdLoaded = true;
    engine::Log::Info("Banner ad loaded");
    IsBannerLoading = false;
}

void AdMobController::HandleBannerFailedToLoad(const std::string& message) {
    BannerAdLoaded = false;
    engine::Log::Error("Failed to load banner ad: " + message);
    IsBannerLoading = false;
}

// False means nothing was shown and VideoCallback was not called, so the caller must carry on by
// itself.
bool AdMobController::ShowVideo() {
    engine::Log::Info("Showing video...");
    if (!Video || !Video->IsLoaded()) {
        engine::Log::Info("Not yet loaded, cancelling");
        return false;
    }
    engine::Log::Info("Showing loaded");
    Video->Show();
    return true;
}

void AdMobController::HandleVideoFailedToLoad(const std::string& message) {
    engine::Log::Error("Failed to load video with message: " + message);
}

void AdMobController::HandleVideoClosed() {
    engine::Log::Info("Video ad closed");
    if (VideoCallback) {
        engine::Log::Info("Invoking callback");
        VideoCallback();
    }
}

bool AdMobController::IsRewardedVideoAvailable() const {
    return RewardedVideo && RewardedVideo->IsLoaded();
}

bool AdMobController::ShowRewardedVideo() {
    engine::Log::Info("Showing rewarded video...");
    if (!RewardedVideo || !RewardedVideo->IsLoaded()) {
        engine::Log::Info("Not yet loaded, cancelling");
        return false;
    }
    // Cleared before each showing, or an ad closed early would report the reward of the one
    // before.
    RewardVideoSuccessful = false;
    engine::Log::Info("Showing loaded");
    RewardedVideo->Show();
    return true;
}

void AdMobController::CreateAndLoadRewardedVideo() {
    // Held here as well: a failed load forgets the shared ad while its load is still running.
    auto ad = std::make_shared<RewardedAd>(AdMobConfig::RewardedVideoPlacementId);
    // The ad is static and can outlast this controller, so the lambdas test a handle instead of
    // using a bare this.
    engine::Handle<AdMobController> self(this);
    ad->OnUserEarnedReward = [self] {
        if (self) self->HandleUserEarnedReward();
    };
    ad->OnAdClosed = [self] {
        if (self) self->HandleRewardedAdClosed();
    };
    ad->OnAdFailedToShow = [self](const std::string& m) {
        if (self) self->HandleRewardedAdFailedToShow(m);
    };
    ad->OnAdFailedToLoad = [self](const std::string& m) {
        if (self) self->HandleRewardedAdFailedToLoad(m);
    };
    // Must come before LoadAd: the load can fail inside the call and reset this pointer, and
    // assigning later would bring the failed ad back.
    RewardedVideo = ad;
    ad->LoadAd(GetAdRequest());
}

void AdMobController::HandleUserEarnedReward() {
    engine::Log::Info("Rewarded ad successful");
    RewardVideoSuccessful = true;
}

// Requesting the next ad leaves RewardVideoSuccessful alone, so the callback still gets the result
// of the ad just closed.
void AdMobController::HandleRewardedAdClosed() {
    engine::Log::Info("Rewarded ad closed");
    CreateAndLoadRewardedVideo();
    if (RewardCallback) {
        engine::Log::Info("Invoking callback");
        RewardCallback(RewardVideoSuccessful);
    }
}

void AdMobController::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Error("Failed to show rewarded ad: " + message);
    if (RewardCallback) {
        engine::Log::Info("Invoking callback");
        RewardCallback(false);
    }
}

// With the pointer null, availability and showing both answer false until another ad is requested.
void AdMobController::HandleRewardedAdFailedToLoad(const std::string& message) {
    RewardedVideo.reset();
    engine::Log::Error("Failed to load rewarded ad: " + message);
}

}  // namespace velmora
