#pragma once
// The skin card that rises out of a chest that held a magic missile skin card:
// it shows the skin's name and icon, grows as it climbs and turns, then bobs.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "profile/MagicMissileSkin.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace velmora {

class SkinCard3D : public engine::Component {
public:
    static constexpr const char* ICON_PATH = "UI/Skins/Icons/";
    static constexpr float TURN_DEGREES = 900.f;
    static constexpr float CLEAR_RISE = 0.5f;  // then it settles 0.1
    static constexpr float FINAL_SCALE = 0.12f;
    static constexpr float BOB_HEIGHT = 0.03f;
    static constexpr float BOB_SECONDS = 5.f;

    engine::Handle<engine::Image> SkinIcon;
    engine::Handle<engine::Text> NameText;
    // Set by the creator before the card first becomes active.
    MagicMissileSkin Skin{""};

    void Start() override { FillView(); }
    // The skin's name and icon.
    void FillView();
    // Called once the card sits on the opened chest.
    void Launch();
    bool IsBobbing() const { return idleSequence.IsActive(); }

private:
    engine::Sequence ShowSequence;
    engine::Sequence idleSequence;
};

}  // namespace velmora
