// GameController: its narrow face for the scene builders and the program
// (flow/FlowParts.h): the parts it holds, its button commands, the spell buttons.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "flow/FlowParts.h"
#include "flow/GameController.h"
#include "flow/SpellCaster.h"

namespace velmora {

// Builds a snapshot: each field is assigned once from the controller as it stands now, so a part
// the controller is given later doesn't show up in a FlowParts made earlier. Spells refers to the
// controller's own object rather than a copy.
FlowParts FlowParts::Of(GameController& controller) {
    FlowParts parts;
    parts.Flow = &controller;
    parts.UI = controller.UI;
    parts.Crystal = controller.Crystal;
    parts.EnemyManager = controller.EnemyManager;
    parts.AudioController = controller.AudioController;
    parts.AdController = controller.AdController;
    parts.MainCamera = controller.MainCamera;
    parts.UI3DCamera = controller.UI3DCamera;
    parts.MainCameraHolder = controller.MainCameraHolder;
    parts.CameraCoinHolder = controller.CameraCoinHolder;
    parts.Spells = &controller.Spells();
    return parts;
}

// The lookup goes by the object's name, so the scene must keep an object called "GameController"
// that carries the component. If either is missing the result is a default-constructed FlowParts,
// not an error.
FlowParts FlowParts::Find(engine::World& world) {
    engine::GameObject* object = world.Find("GameController");
    GameController* controller = object ? object->GetComponent<GameController>() : nullptr;
    return controller ? Of(*controller) : FlowParts{};
}

// The handle is typed as a plain Component, so the caller needn't know the controller's class. The
// cast turns both an empty handle and a component of another type into null, and the command is
// then dropped. The switch has no default: a new enumerator does nothing until it gets a case
// here.
void RunFlowCommand(const engine::Handle<engine::Component>& flow, FlowCommandEnum command) {
    auto* c = dynamic_cast<GameController*>(flow.Get());
    if (!c) return;
    switch (command) {
        case FlowCommandEnum::StartGame:
            return c->StartGame();
        case FlowCommandEnum::Pause:
            return c->Pause();
        case FlowCommandEnum::Unpause:
            return c->Unpause();
        case FlowCommandEnum::OpenOptionsMenu:
            return c->OpenOptionsMenu();
        case FlowCommandEnum::CloseOptionsMenu:
            return c->CloseOptionsMenu();
        case FlowCommandEnum::ShowUpgradeMenu:
            return c->ShowUpgradeMenu();
        case FlowCommandEnum::HideUpgradeMenu:
            return c->HideUpgradeMenu();
        case FlowCommandEnum::ShowSkinMenu:
            return c->ShowSkinMenu();
        case FlowCommandEnum::HideSkinMenu:
            return c->HideSkinMenu();
        case FlowCommandEnum::ReadyToStart:
            return c->ReadyToStart();
        // Enters the victory path directly, whereas Restart below chooses between defeat and
        // victory by GameOvered.
        case FlowCommandEnum::VictoryRestart:
            return c->VictoryRestart();
        case FlowCommandEnum::Restart:
            return c->Restart();
        case FlowCommandEnum::ClaimChests:
            return c->ClaimChests();
        case FlowCommandEnum::WatchGameOverAd:
            return c->WatchGameOverAd();
        case FlowCommandEnum::ShowAdsTargetingConsentPopup:
            return c->ShowAdsTargetingConsentPopup();
    }
}

void BindFlowCommand(engine::Button& button, engine::Handle<engine::Component> flow,
                     FlowCommandEnum command) {
    // The listener holds the handle and the command by value and resolves the handle at each
    // click, so the button may outlive the controller.
    button.OnClick.AddListener([flow, command] { RunFlowCommand(flow, command); });
}

void BindSpellButton(engine::Button& button, engine::Handle<engine::Component> flow, SkillEnum skill) {
    button.OnClick.AddListener([flow, skill] {
        // The spell part is fetched from the controller at the moment of the click, so no pointer
        // to it is kept in the button.
        if (auto* c = dynamic_cast<GameController*>(flow.Get())) c->Spells().Press(skill);
    });
}

}  // namespace velmora
