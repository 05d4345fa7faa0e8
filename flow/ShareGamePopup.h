#pragma once
// The popup the environment button opens while the night is still locked: it
// says how many shares are missing and offers the share sheet. The flow fills
// its text and binds its buttons each time it opens; the popup itself only
// keeps the mage icon bobbing.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace velmora {

class ShareGamePopup : public engine::Component {
public:
    static constexpr float BOB_DISTANCE = 50.f;
    static constexpr float BOB_SECONDS = 2.f;

    engine::Handle<engine::Text> Description;
    // A word after each share of what became of it ("Copied", ...).
    engine::Handle<engine::Text> Notice;
    engine::Handle<engine::Button> ShareButton, BackButton;
    engine::Handle<engine::RectTransform> MageIcon;  // a decoration

    // The first activation starts the icon's endless bob (down, then up, on game time).
    void OnEnable() override;

    const engine::Sequence& MageIconSequence() const { return mageIconSequence; }

private:
    engine::Sequence mageIconSequence;
};

}  // namespace velmora
