/*
 * Connects the buttons and switches of the game's interface to flow commands and to the audio
 * controller. Bind collects the parts it needs from the controller once, then takes each control
 * from the UIHolder or finds it by name, and passes it to BindButton or BindSwitch. A control that
 * is not found is logged and skipped, so the others still get bound.
 */
#include "content/ui/FlowControls.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "flow/AudioController.h"
#include "flow/FlowParts.h"
#include "flow/UIHolder.h"

namespace velmora {

namespace {

void BindButton(engine::Button* button, std::string_view name, const FlowParts& flow,
                FlowCommandEnum command) {
    if (!button) {
        engine::Log::Warning("The interface has no " + std::string(name) + "; it stays unbound");
        return;
    }
    BindFlowCommand(*button, flow.Flow, command);
}

using SwitchAction = void (AudioController::*)();

// A sound or music switch: the button on the switch's image.
void BindSwitch(const engine::Handle<engine::Image>& image, std::string_view name, AudioController* audio,
                SwitchAction action) {
    // A null image, an image without a Button and a null AudioController all end in the same
    // warning, so the message can also mean that the controller has no audio part.
    engine::Button* button = image ? image->GetGameObject().GetComponent<engine::Button>() : nullptr;
    if (!button || !audio) {
        engine::Log::Warning("The interface has no " + std::string(name) + "; it stays unbound");
        return;
    }
    // The listener keeps a handle and resolves it on every click; when that gives null, the click
    // does nothing.
    engine::Handle<AudioController> sound(audio);
    button->OnClick.AddListener([sound, action] {
        if (AudioController* a = sound.Get()) (a->*action)();
    });
}

// Null for a null root, an unknown name or an object without a Button; BindButton turns that null
// into its warning.
engine::Button* FindButton(const engine::GameObject* root, std::string_view name) {
    engine::GameObject* object = root ? root->FindInDescendants(name) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void FlowControls::Bind(UIHolder& ui, GameController& controller) {
    const engine::GameObject* canvas = &ui.GetGameObject();
    FlowParts flow = FlowParts::Of(controller);
    // The start and options buttons are searched for below the main menu only, the resume button
    // below the whole canvas.
    BindButton(FindButton(ui.MainMenu.Get(), "StartButton"), "StartButton", flow, FlowCommandEnum::StartGame);
    BindButton(ui.PauseButton.Get(), "PauseButton", flow, FlowCommandEnum::Pause);
    BindButton(FindButton(canvas, "ResumeButton"), "ResumeButton", flow, FlowCommandEnum::Unpause);
    BindButton(FindButton(ui.MainMenu.Get(), "OptionsButton"), "OptionsButton", flow,
               FlowCommandEnum::OpenOptionsMenu);
    // Both menus carry a copy of each switch; either one flips the same setting.
    AudioController* audio = flow.AudioController.Get();
    BindSwitch(ui.MainMenuSoundToggle, "MainMenuSoundToggle", audio, &AudioController::ToggleSound);
    BindSwitch(ui.SoundToggle, "SoundToggle", audio, &AudioController::ToggleSound);
    BindSwitch(ui.MainMenuMusicToggle, "MainMenuMusicToggle", audio, &AudioController::ToggleMusic);
    BindSwitch(ui.MusicToggle, "MusicToggle", audio, &AudioController::ToggleMusic);
}

}  // namespace velmora
