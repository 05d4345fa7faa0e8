#pragma once
// The gameplay scene's interface on one 1920x1080 canvas, and the UIHolder
// that records it for the game flow. Children of the canvas, bottom to top:
//   HealthBars      where enemy health bars go (covers the screen)
//   InGameUI        the HUD: play area (ClickCatcher), camera drag area, top bar
//                   (health, wave, gold), spell bar, mana, chest slots, pause button
//   PauseOverlay, PauseMenu
//   MainMenu        title, start button, stage number, side buttons, switches
//   LoadingScreen   drawn over everything while the game loads
// Placements the flow relies on: the coin icon's centre sits (622, 98) from the
// top right, the mana orb's (116, 71) from the bottom right and chest slot i's
// (148, 313 + 150 i) from the top left: the coin, mana and chest anchors are
// computed from the same figures.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class GameController;
class UIHolder;
struct ContentAssets;

class GameplayUIBuilder {
public:
    // Builds the canvas as a root of the scene, with the UIHolder on it.
    static UIHolder* Build(engine::World& world, GameController& controller, const ContentAssets& assets);
};

}  // namespace velmora
