#pragma once
// The game controller as the scene builders and the program need it, without
// its own header: the scene parts it holds (copied handles, read when asked
// for), the commands its buttons run and the spell buttons' press. Everything
// here is implemented in the controller's own files.
#include <cstdint>

#include "core/SkillEnum.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Camera;
class Component;
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class AdsController;
class AudioController;
class CrystalController;
class EnemyManager;
class GameController;
class SpellCaster;
class UIHolder;

// The controller's operations that the interface's buttons are bound to.
enum class FlowCommandEnum : int32_t {
    StartGame,
    Pause,
    Unpause,
    OpenOptionsMenu,
    CloseOptionsMenu,
    ShowUpgradeMenu,
    HideUpgradeMenu,
    ShowSkinMenu,
    HideSkinMenu,
    ReadyToStart,
    VictoryRestart,
    Restart,
    ClaimChests,
    WatchGameOverAd,
    ShowAdsTargetingConsentPopup,
};

struct FlowParts {
    engine::Handle<engine::Component> Flow;  // the controller itself
    engine::Handle<UIHolder> UI;
    engine::Handle<CrystalController> Crystal;
    engine::Handle<velmora::EnemyManager> EnemyManager;
    engine::Handle<velmora::AudioController> AudioController;
    engine::Handle<AdsController> AdController;
    engine::Handle<engine::Camera> MainCamera, UI3DCamera;
    engine::Handle<engine::GameObject> MainCameraHolder, CameraCoinHolder;
    SpellCaster* Spells = nullptr;  // lives as long as the controller

    // The parts `controller` holds now.
    static FlowParts Of(GameController& controller);
    // Those of the controller of the gameplay scene in `world` (all empty without one).
    static FlowParts Find(engine::World& world);
};

// Runs `command` on the controller behind `flow`; nothing once it is gone.
void RunFlowCommand(const engine::Handle<engine::Component>& flow, FlowCommandEnum command);
// Binds `button` to run `command` on the controller behind `flow`.
void BindFlowCommand(engine::Button& button, engine::Handle<engine::Component> flow, FlowCommandEnum command);
// Binds `button` to the spell button of `skill` on the controller behind `flow`.
void BindSpellButton(engine::Button& button, engine::Handle<engine::Component> flow, SkillEnum skill);

}  // namespace velmora
