/*
 * Passes the game's requests for video ads to an IVideoAdNetwork and brings the results back
 * through two callbacks. Inject must run before Start, which sends the stored consent and
 * registers as a listener before it initialises the network, so the consent is known and no early
 * notification is missed. A placement that is not ready is answered by the show routine itself;
 * otherwise the answer comes with OnVideoAdFinished.
 */
#include "ads/AdsController.h"

#include <string>

#include "ads/AdsConfig.h"
#include "engine/scene/Container.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/util/Log.h"

namespace velmora {

namespace {
const char* ResultName(ShowResultEnum result) {
    switch (result) {
        case ShowResultEnum::Failed:
            return "Failed";
        case ShowResultEnum::Skipped:
            return "Skipped";
        case ShowResultEnum::Finished:
            return "Finished";
    }
    return "Unknown";
}
}  // namespace

void AdsController::Inject(engine::Container& container) {
    _network = &container.Resolve<IVideoAdNetwork>();
    _store = &container.Resolve<engine::KeyValueStore>();
}

void AdsController::Start() {
    // No stored choice means no consent to targeted ads.
    std::string consent = _store->HasKey(ADS_CONSENT_KEY) ? _store->GetString(ADS_CONSENT_KEY) : "false";
    _network->SetMetaData("gdpr", "consent", consent);
    _network->AddListener(this);
    listening = true;
    _network->Initialize(AdsConfig::GameId, AdsConfig::IsInTestMode());
}

// The flag covers a controller destroyed before its Start, when there is no registration to undo
// and _network may still be null.
void AdsController::OnDestroy() {
    if (listening) _network->RemoveListener(this);
    listening = false;
}

void AdsController::ChangeUserAdTargetingConsent(const std::string& consent) {
    _network->SetMetaData("gdpr", "consent", consent);
    _store->SetString(ADS_CONSENT_KEY, consent);
}

void AdsController::ShowRewardedVideo() {
    videoRoutine = StartCoroutine(RewardedVideoRoutine());
}

void AdsController::ShowVideo() {
    videoRoutine = StartCoroutine(VideoRoutine());
}

engine::Routine AdsController::RewardedVideoRoutine() {
    engine::Log::Info("Attempting to show reward video...");
    if (_network->IsReady(AdsConfig::RewardedVideoPlacementId)) {
        engine::Log::Info("Playing rewarded video ad!");
        // The waiting time counts from here, not from the ad's end, and a showing that is skipped
        // or fails still counts.
        TimeLastShownRewardedAd = std::chrono::system_clock::now();
        _network->Show(AdsConfig::RewardedVideoPlacementId);
    } else {
        engine::Log::Info("Could not load rewarded video ad!");
        if (RewardedCallback) RewardedCallback(ShowResultEnum::Failed);
    }
    // Nothing is awaited above, so this statement is what makes the function a coroutine.
    co_return;
}

engine::Routine AdsController::VideoRoutine() {
    if (_network->IsReady(AdsConfig::VideoPlacementId)) {
        _network->Show(AdsConfig::VideoPlacementId);
    } else {
        engine::Log::Info("Could not load video ad!");
        if (Callback) Callback();
    }
    co_return;
}

bool AdsController::HasRewardedVideoToShow(bool ignoreTime) {
    engine::Log::Info("Checking reward video availability...");
    // With the limit of one minute, an ad started 40 seconds ago is later than now minus 60
    // seconds and blocks the offer; one started 61 seconds ago does not.
    if (!ignoreTime && TimeLastShownRewardedAd &&
        *TimeLastShownRewardedAd >
            std::chrono::system_clock::now() - std::chrono::minutes(REWARDED_AD_TIMEOUT_IN_MINUTES)) {
        engine::Log::Info("No reward video to show!");
        return false;
    }
    engine::Log::Info("Reward video possible to show.");
    return _network->IsReady(AdsConfig::RewardedVideoPlacementId);
}

void AdsController::OnVideoAdReady(const std::string& placementId) {
    engine::Log::Info("Video ad ready: " + placementId);
}

void AdsController::OnVideoAdError(const std::string& message) {
    engine::Log::Info("Video ad error: " + message);
}

void AdsController::OnVideoAdStarted(const std::string& placementId) {
    engine::Log::Info("Video ad started: " + placementId);
}

void AdsController::OnVideoAdFinished(const std::string& placementId, ShowResultEnum result) {
    engine::Log::Info("Video ad finished: " + placementId + " " + ResultName(result));
    // Copies: a callback may replace either field while it runs.
    if (auto callback = Callback) callback();
    // Copied after Callback has returned, so a RewardedCallback set or cleared by it already
    // counts for this ad.
    if (auto rewarded = RewardedCallback) rewarded(result);
}

}  // namespace velmora
