#pragma once
// The end-of-stage summary: its own canvas drawn over the game's interface
// (the pause overlay and the victory and defeat emblems lie below it; build it
// after the emblems, which it moves up while its panels come in), and the
// small 3D stage in front of the UI3DCamera onto which the captured chests drop.
//
//   Summary (canvas, sorting order SORTING_ORDER)
//     GameOverSummary   GameOverSummaryScript; a clear full-screen image takes every tap
//       ChestChoiceText, Panel (enemies, crystal rows), Panel2 (rewards heading,
//       gold and mana rows), ClaimButton, AdButton, ContinueButton
//       OverOverUICanvas  the chest result box (ChestSummary: background, gold, mana),
//                         an overlay of its own, over the chest stage; so is ContinueButton
//   ChestHolder3D   in front of the UI3DCamera, layer "OverUI"
// The summary's canvas draws with the main camera, so the UI3DCamera's chest
// stage draws over it (see GameplaySceneBuilder).
// Panel, Panel2, ClaimButton, AdButton and the victory emblem carry Hiders, so that
// the consent prompt opened from the video button has the screen to itself.
// The claim button calls GameController::ClaimChests, the ad button
// GameController::WatchGameOverAd (shown after a won stage with gold to double,
// while `Ads`, the game's ad controller, has a rewarded video), the continue
// button GameController::Restart.
namespace engine {
class World;
}

namespace velmora {

class GameController;
class GameOverSummaryScript;
class UIHolder;

class SummaryBuilder {
public:
    static constexpr int SORTING_ORDER = 5;
    // Where the chest stage stands, in front of the UI3DCamera (its own axes).
    static constexpr float STAGE_DISTANCE = 9.f;
    static constexpr float STAGE_DROP = -0.9f;

    // Builds the summary (inactive) and records it in `ui`.
    static GameOverSummaryScript* Build(engine::World& world, GameController& controller, UIHolder& ui);
};

}  // namespace velmora
