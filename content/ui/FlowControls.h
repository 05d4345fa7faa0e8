#pragma once
// Binds the controls of the gameplay interface that drive the game flow: the
// main menu's start and options buttons, the HUD's pause button, the pause
// menu's resume button, and the sound and music switches of both menus (to the
// controller's AudioController, which must be set before). The upgrade and skin menus bind their own buttons
// when they are built. The options button does nothing without an options panel in the scene: sliding the
// main menu away with nothing to come back from would strand the player.
namespace velmora {

class GameController;
class UIHolder;

class FlowControls {
public:
    // Finds the controls in the interface `ui` records and binds them to `controller`.
    static void Bind(UIHolder& ui, GameController& controller);
};

}  // namespace velmora
