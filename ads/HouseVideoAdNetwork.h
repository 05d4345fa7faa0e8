#pragma once
// Our own video ad network: its "ads" are house promotions of the game's
// missile skins, played in the game on a full-screen overlay for a few seconds
// of real time (so they run while the game's time is stopped). Placements
// become ready a short while after start-up and again after each ad. A Skip
// button appears after SKIP_AFTER_SECONDS; skipping reports Skipped, watching
// to the end Finished. The overlay is built by whoever sets BuildOverlay; with
// none (headless tests) the ad runs the same with nothing drawn.
#include <functional>
#include <string>
#include <vector>

#include "ads/VideoAdNetwork.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {
class Button;
class Container;
class Text;
class World;
}  // namespace engine

namespace velmora {

// The parts of an overlay the network drives.
struct HouseAdView {
    engine::Handle<engine::GameObject> Root;
    engine::Handle<engine::Text> Countdown;
    engine::Handle<engine::GameObject> SkipButton;  // carries a Button; hidden until skipping is allowed
};

// Hosts the network's routines in the scene (a service cannot run them itself).
class HouseAdHost : public engine::Component {};

class HouseVideoAdNetwork : public IVideoAdNetwork {
public:
    static constexpr float READY_SECONDS = 1.5f;
    static constexpr float AD_SECONDS = 6.f;
    static constexpr float SKIP_AFTER_SECONDS = 2.f;

    // Placements this network fills; the game's video placements by default.
    std::vector<std::string> Placements;
    std::function<HouseAdView(engine::World&)> BuildOverlay;

    HouseVideoAdNetwork();
    void Inject(engine::Container& container);

    void SetMetaData(const std::string& name, const std::string& key, const std::string& value) override;
    void AddListener(IVideoAdListener* listener) override;
    void RemoveListener(IVideoAdListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    // The overlay's Skip button; ignored before skipping is allowed.
    void Skip();
    bool IsPlaying() const { return playing; }
    // The last value of a settings record entry ("gdpr.consent"), empty when never set.
    std::string MetaData(const std::string& name, const std::string& key) const;

private:
    HouseAdHost* EnsureHost();
    engine::Routine LoadRoutine();
    engine::Routine PlayRoutine(std::string placementId);
    void Finish(const std::string& placementId, ShowResultEnum result);
    template <class F>
    void Notify(F&& call);

    engine::World* _world = nullptr;
    engine::Handle<HouseAdHost> host;
    std::vector<IVideoAdListener*> listeners;
    std::vector<std::pair<std::string, std::string>> metaData;
    HouseAdView view;
    bool initialized = false;
    bool loaded = false;
    bool playing = false;
    bool skipRequested = false;
    double elapsed = 0.0;
};

}  // namespace velmora
