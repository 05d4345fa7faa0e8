#pragma once
// The gameplay scene's interface on one 1920x1080 canvas, and the UIHolder
// that records it for the game flow. Children of the canvas, bottom to top:
//   HealthBars      where enemy health bars go (covers the screen)
//   InGameUI        the HUD: play area (ClickCatcher), camera drag area, top bar
//                   (health, wave, gold), spell bar, mana, chest slots, pause button
//   PauseOverlay, PauseMenu
//   MainMenu        title, start button, stage number, side buttons, switches
//   LoadingScreen   drawn over everything while the game loads
// Where each element stands is in GameplayUILayout.h, with the placements the
// flow's coin, mana and chest anchors rely on.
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
