#pragma once
// The options panel and the two popups of sharing and consent, on the gameplay
// interface's canvas (the consent popup on a canvas of its own, over the summary,
// since the summary's video button asks it too):
//   OptionsMenu          ContactMenuController; inactive until opened
//     OptionsPanel       slides in from the right: the consent switch (its Knob is
//                        UIHolder::MainMenuAdsToggle), the four link buttons, Close
//   ShareGamePopup       ShareGamePopup; Panel slides down in: Description, MageIcon,
//                        ShareButton, BackButton
//   ConsentPopupCanvas / AdsTargetingConsentPopup   Accept and Decline; slides up in
// Binds the link buttons, the close button and the consent switch; the popups'
// buttons are bound by the game flow each time it opens them.
namespace engine {
class GameObject;
}

namespace velmora {

class ContactMenuController;
class GameController;
class UIBuilder;
class UIHolder;

class OptionsBuilder {
public:
    // Builds the panel and popups, records them in `ui`, binds them to `controller` and returns
    // the options panel (the controller's ContactMenuController).
    static ContactMenuController* Build(UIBuilder& builder, UIHolder& ui, GameController& controller,
                                        engine::GameObject* canvas);
};

}  // namespace velmora
