#pragma once
// The banner, interstitial and rewarded ad controller. This build links no
// banner network: nothing creates a banner view or an interstitial, so showing
// either reports that there is none, and a rewarded ad, when one is asked for,
// fails to load ("No fill") and is forgotten. The game only hides the banner.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace velmora {

// What an ad load asks the network for.
struct AdRequest {
    std::vector<std::string> TestDevices;
    std::map<std::string, std::string> Extras;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// A rewarded ad of the banner network; without that network its load never fills.
class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId) : AdUnitId(std::move(adUnitId)) {}
    const std::string AdUnitId;
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdClosed;
    std::function<void(const std::string&)> OnAdFailedToShow;
    std::function<void(const std::string&)> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded; }
    void Show();

private:
    bool loaded = false;
};

class AdMobController : public engine::Component {
public:
    static constexpr const char* SIMULATOR_DEVICE = "SIMULATOR";
    static constexpr const char* TEST_DEVICE_ID = "0123456789ABCDEF0123456789ABCDEF";

    static inline std::shared_ptr<BannerView> Banner;
    static inline std::shared_ptr<InterstitialAd> Video;
    static inline std::shared_ptr<RewardedAd> RewardedVideo;
    static inline bool ShowingBanner = false;
    static inline bool BannerAdLoaded = false;
    static inline bool IsBannerLoading = false;

    std::function<void()> VideoCallback;
    std::function<void(bool)> RewardCallback;
    bool RewardVideoSuccessful = false;

    void ReassertAdLoading() {}
    static AdRequest GetAdRequest();

    void ShowBanner();
    void HideBanner();
    bool ShowVideo();
    bool IsRewardedVideoAvailable() const;
    bool ShowRewardedVideo();
    void CreateAndLoadRewardedVideo();

    // The network's notifications.
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const std::string& message);
    void HandleVideoFailedToLoad(const std::string& message);
    void HandleVideoClosed();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdFailedToLoad(const std::string& message);
};

}  // namespace velmora
