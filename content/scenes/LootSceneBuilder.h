#pragma once
// The loot of the gameplay scene: the coin, mana ball and chest-reward
// templates recorded in the UIHolder, the treasure chests the wave manager
// drops, and the end-of-stage summary (SummaryBuilder). Runs after the
// interface, the wave manager and the stage presentations are built (the
// summary moves the victory and defeat emblems). The HUD's victory restart
// button is bound to GameController::VictoryRestart.
namespace engine {
class World;
}

namespace velmora {

class GameController;
class UIHolder;
struct ContentAssets;

class LootSceneBuilder {
public:
    static void Build(engine::World& world, GameController& controller, UIHolder& ui,
                      const ContentAssets& assets);
};

}  // namespace velmora
