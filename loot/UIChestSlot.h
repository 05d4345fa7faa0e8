#pragma once
// One of the HUD's three chest slots: a chest flown in from the world lands
// here; its icon appears under a short flash of the slot's shine.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace velmora {

class UIChestSlot : public engine::Component {
public:
    static constexpr float SHINE_IN_SECONDS = 0.1f;
    static constexpr float SHINE_OUT_SECONDS = 0.9f;

    engine::Handle<engine::Image> ChestIcon;
    engine::Handle<engine::Image> Shine;

    // Flashes the shine (real time) and shows the icon at the flash's peak.
    void Show();
    // Hides the icon (a running flash is finished first).
    void Hide();

private:
    engine::Sequence ShowSequence;
};

}  // namespace velmora
