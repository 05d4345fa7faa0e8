#pragma once
// The booted game driven as a player drives it: clicks on the real buttons at
// their place on the screen, frames of 1/60 s, and short ways to the stage start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "core/Hider.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "presentation/StageStartAnimationScript.h"
#include "tests/flow/BootScenario.h"

namespace velmora::testing {

// Frames of the menu's one-second slide-in, after which its buttons answer.
constexpr int SLIDE_FRAMES = 62;

class MenuScenario : public BootScenario {
public:
    explicit MenuScenario(const std::function<void(engine::KeyValueStore&)>& prepare = {},
                          GameAppSettings settings = {})
        : BootScenario(prepare, settings) {}
    MenuScenario(GameAppSettings settings, std::unique_ptr<engine::KeyValueStore> store)
        : BootScenario(settings, std::move(store)) {}

    // Boots to the menu and lets its panels slide in.
    void RunToIdleMenu() {
        RunToMenu();
        ASSERT_TRUE(MenuShown());
        Tick(SLIDE_FRAMES);
    }

    // A left click at the centre of `object` on the screen, and the two frames it takes.
    void Click(const engine::GameObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.Name();
        World().GetInput().InjectClick(rect->ScreenRect().Center());
        Tick(2);
    }
    void ClickNamed(std::string_view name) {
        engine::GameObject* object = UI()->GetGameObject().FindInDescendants(name);
        ASSERT_NE(object, nullptr) << name;
        Click(*object);
    }

    void ClickStart() { ClickNamed("StartButton"); }

    // The title card's ready button, pressed once the card has played, as a player would.
    void PressReady() {
        StageStartAnimationScript* card = UI()->StageStartAnimation.Get();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->ReadyButton);
        engine::Button* ready = card->ReadyButton->GetGameObject().GetComponentInChildren<engine::Button>();
        ASSERT_NE(ready, nullptr);
        for (int frames = 0; card->PrimarySequence.IsActive() && frames < 600; ++frames)
            Tick();
        Click(ready->GetGameObject());
    }
};

}  // namespace velmora::testing
