#pragma once
// The upgrade menu over the main menu, a child of the gameplay interface's
// canvas (build it after the main menu and before the loading screen):
//
//   UpgradeMenu      UpgradeMenuController; its image is the darkening backdrop
//     Parchment      flies in rolled up and unrolls to the full width
//       PlayerGold, Tab1 (missile, fireball cards), Tab2 (spear, bolt fall cards),
//       CrystalPanel (maximum health and crystal fragments), LeftButton, RightButton
//     CloseButton    slides in from the right; closes through GameController
//     RewardedVideoPrompt   kept hidden: the game has no ad controller yet
//     CombineAnimation      overlay, card holder and burst of the combine effect
//
// The menu is built inactive; GameController shows and hides it.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class GameController;
class UpgradeMenuController;

class UpgradeMenuBuilder {
public:
    static UpgradeMenuController* Build(engine::World& world, engine::GameObject& canvas,
                                        GameController& controller);
};

}  // namespace velmora
