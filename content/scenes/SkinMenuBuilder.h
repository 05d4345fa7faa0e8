#pragma once
// The skin menu on the gameplay interface's canvas, inactive until the main
// menu's "Skins" button opens it:
//   SkinMenu            SkinMenuController; a veil over the game (its backdrop)
//     Parchment         "UI/Parchment", holding CardHolder, where the cards go
//     CloseButton       slides in with the menu; closes it
//     ClaimShadow, ClaimCard (Frame, Icon, Name, Shine, Explosion), ClaimSparks
// The card template builds one SkinCard: child 0 the frame with icon and name,
// child 1 the select button with its glow and the progress bar.
// Binds the main menu's SkinButton to GameController::ShowSkinMenu and the close
// button to GameController::HideSkinMenu.
#include <string>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace velmora {

class GameController;
class SkinMenuController;
class UIBuilder;
class UIHolder;

class SkinMenuBuilder {
public:
    static constexpr int SPARK_COUNT = 12;

    // Builds the menu under `canvas`; the main menu must already be in `ui`.
    static SkinMenuController* Build(UIBuilder& builder, UIHolder& ui, GameController& controller,
                                     engine::GameObject* canvas);
    // One card of the menu.
    static engine::Template CardTemplate();
    // The icon a card shows until its skin's own replaces it: the magic missile's.
    static std::string DefaultIcon();
};

}  // namespace velmora
