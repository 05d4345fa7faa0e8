#pragma once
// The gold of the stage in progress and the HUD counter that shows it. It
// listens to the profile's gold itself: every GoldGainedEvent, whatever paid it
// (a kill, a chest, the summary's video, a development key), adds to the tally,
// gold credited after the stage ended included; every gain and every spend
// punches the counter (a spend leaves the tally). The game controller owns
// one, clears it when a stage starts and lends it its tweens and lifetime.
//
//   "0", "950", "1 000", "12 345"    the tally, digits grouped in threes with spaces
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

namespace velmora {

struct GoldGainedEvent;
struct GoldSpentEvent;
class GameEventBus;

class StageGoldCounter {
public:
    explicit StageGoldCounter(engine::Component& host) : host(host) {}
    StageGoldCounter(const StageGoldCounter&) = delete;
    StageGoldCounter& operator=(const StageGoldCounter&) = delete;

    // The counter's text and the holder that punches, from the scene.
    engine::Handle<engine::Text> GoldText;
    engine::Handle<engine::GameObject> GoldHolder;
    int GoldGainedInStage = 0;
    engine::Tween GoldHolderTween;

    // Listens to the profile's gains, then its spends (until StopListening, or the host is gone).
    void Listen(GameEventBus& bus);
    void StopListening(GameEventBus& bus);

    void OnGoldGained(GoldGainedEvent& e);
    void OnGoldSpent(GoldSpentEvent& e);
    // Shows the tally; a punch with `animate` (the one before is finished at once).
    void UpdateGold(bool animate);

    static std::string FormatGold(int gold);

private:
    engine::Component& host;
};

}  // namespace velmora
