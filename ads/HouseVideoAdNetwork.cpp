/*
 * Plays in-game video ads in a cycle of loading, ready, playing and finished. Initialize starts
 * the first LoadRoutine on a host object in the scene; Show puts up the overlay and starts
 * PlayRoutine, which calls Finish and then awaits the next load. The flags are shared by all
 * placements, so one ad plays at a time and the placements become ready together. Inject must come
 * first, since without a world there is no host to run the routines.
 */
#include "ads/HouseVideoAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdsConfig.h"
#include "engine/scene/Container.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace velmora {

// Copies the identifiers, so a later change to AdsConfig does not reach this list.
HouseVideoAdNetwork::HouseVideoAdNetwork()
    : Placements{AdsConfig::VideoPlacementId, AdsConfig::RewardedVideoPlacementId} {}

void HouseVideoAdNetwork::Inject(engine::Container& container) {
    _world = &container.Resolve<engine::World>();
}

void HouseVideoAdNetwork::SetMetaData(const std::string& name, const std::string& key,
                                      const std::string& value) {
    std::string entry = name + "." + key;
    auto it = std::find_if(metaData.begin(), metaData.end(), [&](auto& e) { return e.first == entry; });
    if (it == metaData.end())
        metaData.emplace_back(entry, value);
    else
        it->second = value;
}

std::string HouseVideoAdNetwork::MetaData(const std::string& name, const std::string& key) const {
    std::string entry = name + "." + key;
    for (auto& [k, v] : metaData)
        if (k == entry) return v;
    return {};
}

// A listener already in the list is not added again, so it hears a notification once.
void HouseVideoAdNetwork::AddListener(IVideoAdListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void HouseVideoAdNetwork::RemoveListener(IVideoAdListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

template <class F>
void HouseVideoAdNetwork::Notify(F&& call) {
    // A listener may remove itself (or another) while being told.
    std::vector<IVideoAdListener*> current = listeners;
    // Looking again in the live list skips a listener removed during this round, which may already
    // be destroyed. One added meanwhile waits for the next notification.
    for (IVideoAdListener* listener : current)
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) call(*listener);
}

HouseAdHost* HouseVideoAdNetwork::EnsureHost() {
    if (!host && _world) host = _world->CreateGameObject("HouseVideoAds")->AddComponent<HouseAdHost>();
    return host.Get();
}

void HouseVideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    // A second call, such as from another controller's Start, would run a second load beside the
    // first.
    if (initialized) return;
    initialized = true;
    engine::Log::Info("House video ads started for game " + gameId + (testMode ? " (test mode)" : ""));
    if (HouseAdHost* h = EnsureHost()) h->StartCoroutine(LoadRoutine());
}

bool HouseVideoAdNetwork::IsReady(const std::string& placementId) const {
    return loaded && !playing &&
           std::find(Placements.begin(), Placements.end(), placementId) != Placements.end();
}

engine::Routine HouseVideoAdNetwork::LoadRoutine() {
    co_await engine::WaitForSecondsRealtime(READY_SECONDS);
    loaded = true;
    for (const std::string& placement : Placements)
        Notify([&](IVideoAdListener& l) { l.OnVideoAdReady(placement); });
}

void HouseVideoAdNetwork::Show(const std::string& placementId) {
    HouseAdHost* h = EnsureHost();
    // A refused ad is reported both as an error and as a Failed finish, within this call, so a
    // caller waiting for the end still gets one.
    if (!IsReady(placementId) || !h) {
        Notify([&](IVideoAdListener& l) { l.OnVideoAdError("Placement " + placementId + " is not ready"); });
        Notify([&](IVideoAdListener& l) { l.OnVideoAdFinished(placementId, ShowResultEnum::Failed); });
        return;
    }
    // Set before listeners are told, so a Show called from OnVideoAdStarted is refused.
    playing = true;
    skipRequested = false;
    elapsed = 0.0;
    if (BuildOverlay && _world) view = BuildOverlay(*_world);
    if (view.Root) {
        view.Root->SetActive(true);
        if (view.SkipButton) {
            view.SkipButton->SetActive(false);
            if (auto* button = view.SkipButton->GetComponent<engine::Button>())
                button->OnClick.AddListener([this] { Skip(); });
        }
    }
    Notify([&](IVideoAdListener& l) { l.OnVideoAdStarted(placementId); });
    h->StartCoroutine(PlayRoutine(placementId));
}

// Leaves a request that PlayRoutine acts on in a later frame. A press at 1.5 seconds is dropped,
// not remembered.
void HouseVideoAdNetwork::Skip() {
    if (playing && elapsed >= SKIP_AFTER_SECONDS) skipRequested = true;
}

// Takes the text by value because the coroutine outlives the call that passed it.
engine::Routine HouseVideoAdNetwork::PlayRoutine(std::string placementId) {
    const engine::Time& time = host->GetTime();
    const double start = time.UnscaledTime();
    while (!skipRequested && elapsed < AD_SECONDS) {
        // Rounded up, so the count starts at 6 and does not reach 0 during play: at 4.3 seconds,
        // 1.7 remain and it shows 2.
        if (view.Countdown)
            view.Countdown->Value = std::to_string(static_cast<int>(std::ceil(AD_SECONDS - elapsed)));
        if (view.SkipButton && elapsed >= SKIP_AFTER_SECONDS) view.SkipButton->SetActive(true);
        co_await engine::NextFrame();
        elapsed = time.UnscaledTime() - start;
    }
    Finish(placementId, skipRequested ? ShowResultEnum::Skipped : ShowResultEnum::Finished);
    // The next ad loads once this one is over.
    co_await LoadRoutine();
}

// The state is cleared before listeners are told, so IsReady answers false inside their callbacks
// and stays so until the next load is done.
void HouseVideoAdNetwork::Finish(const std::string& placementId, ShowResultEnum result) {
    if (view.Root && _world) _world->Destroy(view.Root.Get());
    view = {};
    playing = false;
    loaded = false;
    Notify([&](IVideoAdListener& l) { l.OnVideoAdFinished(placementId, result); });
}

}  // namespace velmora
