/*
 * Connects four interface buttons to GameController methods: Bind locates each button, by name or
 * from the UIHolder, and BindButton attaches a listener that calls the matching method.
 */
#include "content/ui/FlowControls.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"

namespace velmora {

namespace {

using Action = void (GameController::*)();

void BindButton(engine::Button* button, std::string_view name, GameController& controller, Action action) {
    // A missing button is only logged, so the remaining ones still get bound.
    if (!button) {
        engine::Log::Warning("The interface has no " + std::string(name) + "; it stays unbound");
        return;
    }
    // The listener keeps a handle, not the reference, so a click after the controller is gone
    // finds null and does nothing.
    engine::Handle<GameController> flow(&controller);
    button->OnClick.AddListener([flow, action] {
        if (GameController* c = flow.Get()) (c->*action)();
    });
}

// A null root, an unknown name and an object without a Button all give null, which BindButton
// reports.
engine::Button* FindButton(const engine::GameObject* root, std::string_view name) {
    engine::GameObject* object = root ? root->FindInDescendants(name) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void FlowControls::Bind(UIHolder& ui, GameController& controller) {
    const engine::GameObject* canvas = &ui.GetGameObject();
    BindButton(FindButton(ui.MainMenu.Get(), "StartButton"), "StartButton", controller,
               &GameController::StartGame);
    BindButton(ui.PauseButton.Get(), "PauseButton", controller, &GameController::Pause);
    // Searched from the whole canvas, since this button is not under the main menu.
    BindButton(FindButton(canvas, "ResumeButton"), "ResumeButton", controller, &GameController::Unpause);
    BindButton(FindButton(ui.MainMenu.Get(), "OptionsButton"), "OptionsButton", controller,
               &GameController::OpenOptionsMenu);
}

}  // namespace velmora
