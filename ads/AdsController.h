#pragma once
// The video ad network as the game sees it: initialised with the player's
// ad-targeting consent, it shows rewarded videos (and a plain video placement),
// says whether a rewarded video can be offered now, and reports the end of every
// ad to the caller's callbacks. The network itself sits behind IVideoAdNetwork
// (ads/VideoAdNetwork.h); the game links our own in-game one.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "ads/VideoAdNetwork.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Container;
class KeyValueStore;
}  // namespace engine

namespace velmora {

class AdsController : public engine::Component, private IVideoAdListener {
public:
    static constexpr int REWARDED_AD_TIMEOUT_IN_MINUTES = 1;
    static constexpr const char* ADS_CONSENT_KEY = "AdsConsent";

    // Called when any ad finishes, and at once when a plain video was asked for but not ready.
    std::function<void()> Callback;
    // Called when any ad finishes (with its result), and at once with Failed when a
    // rewarded video was asked for but not ready.
    std::function<void(ShowResultEnum)> RewardedCallback;

    void Inject(engine::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // Tells the network at once and stores "true"/"false" under "AdsConsent".
    void ChangeUserAdTargetingConsent(const std::string& consent);
    void ShowRewardedVideo();
    void ShowVideo();
    bool HasRewardedVideoToShow(bool ignoreTime);
    void ShowBanner() {}
    void HideBanner() {}

private:
    void OnVideoAdReady(const std::string& placementId) override;
    void OnVideoAdError(const std::string& message) override;
    void OnVideoAdStarted(const std::string& placementId) override;
    void OnVideoAdFinished(const std::string& placementId, ShowResultEnum result) override;
    engine::Routine RewardedVideoRoutine();
    engine::Routine VideoRoutine();

    // When a rewarded video last started, for every controller of the process.
    static inline std::optional<std::chrono::system_clock::time_point> TimeLastShownRewardedAd;

    IVideoAdNetwork* _network = nullptr;
    engine::KeyValueStore* _store = nullptr;
    engine::RoutineHandle videoRoutine;
    bool listening = false;
};

}  // namespace velmora
