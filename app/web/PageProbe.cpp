#include "app/web/PageProbe.h"

#include <cstdio>
#include <optional>

#include <glm/common.hpp>

#include "app/MissileAim.h"
#include "app/web/PageSights.h"
#include "core/Hider.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "spells/CameraRotationController.h"
#include "spells/CrystalController.h"

namespace velmora {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A button as the player sees it: its rect, its image's colour, and whether a
// touch at its centre reaches it (shown, live, on top).
std::string ButtonJson(engine::World& world, engine::GameObject* object) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!button || !rect) return "null";
    engine::Rect area = rect->ScreenRect();
    glm::vec2 centre = glm::floor(area.Center());
    engine::GameObject* hit = world.GetUI().Raycast(centre);
    bool pressable = button->IsActiveAndEnabled() && button->Interactable() && hit &&
                     (hit == object || hit->GetTransform().IsChildOf(object->GetTransform()));
    auto* image = object->GetComponent<engine::Image>();
    glm::vec4 color = image ? image->Color : glm::vec4(0.f);
    return "{\"rect\":[" + Number(area.min.x) + "," + Number(area.min.y) + "," + Number(area.Size().x) + "," +
           Number(area.Size().y) + "],\"color\":[" + Number(color.r) + "," + Number(color.g) + "," +
           Number(color.b) + "],\"pressable\":" + (pressable ? "true" : "false") + "}";
}

}  // namespace

std::string ProbeGame(engine::World& world) {
    std::string out = "{\"screen\":[" + std::to_string(world.ScreenWidth()) + "," +
                      std::to_string(world.ScreenHeight()) + "]";
    out += ",\"gameTime\":" + Number(world.GetTime().GameTime());
    out += ",\"timeScale\":" + Number(world.GetTime().TimeScale());
    engine::GameObject* controllerObject = world.Find("GameController");
    GameController* flow = controllerObject ? controllerObject->GetComponent<GameController>() : nullptr;
    UIHolder* ui = flow ? flow->UI.Get() : nullptr;
    if (!flow || !ui) return out + "}";
    auto active = [](const engine::Handle<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); };
    out += std::string(",\"menu\":") + (active(ui->MainMenu) ? "true" : "false");
    out += std::string(",\"stage\":") + (active(ui->InGameUI) ? "true" : "false");
    out += std::string(",\"lost\":") + (flow->GameOvered ? "true" : "false");
    bool paused = !ui->ActivateOnPause.empty() && active(ui->ActivateOnPause.front());
    out += std::string(",\"paused\":") + (paused ? "true" : "false");
    if (engine::Scene* scene = world.GetScenes().GetSceneByName("GameplayScene"))
        if (engine::Container* services = scene->GetContainer()) {
            PlayerService& profile = services->Resolve<PlayerService>();
            out +=
                ",\"gold\":" + std::to_string(profile.Gold) + ",\"level\":" + std::to_string(profile.Stage);
        }
    engine::GameObject* begin = ui->MainMenu ? ui->MainMenu->FindInDescendants("StartButton") : nullptr;
    out += ",\"begin\":" + ButtonJson(world, begin);
    StageStartAnimationScript* card = ui->StageStartAnimation.Get();
    Hider* ready = card ? card->ReadyButton.Get() : nullptr;
    out += ",\"ready\":" + ButtonJson(world, ready ? &ready->GetGameObject() : nullptr);
    engine::GameObject* resume = nullptr;
    for (const engine::Handle<engine::GameObject>& shown : ui->ActivateOnPause)
        if (!resume && shown) resume = shown->FindInDescendants("ResumeButton");
    out += ",\"resume\":" + ButtonJson(world, resume);
    // The look ring, whether a finger drags it, and where the view points.
    if (ui->Joystick && ui->Joystick->ActiveInHierarchy())
        if (auto* rect = ui->Joystick->GetComponent<engine::RectTransform>()) {
            engine::Rect area = rect->ScreenRect();
            auto* look = ui->Joystick->GetComponent<CameraRotationController>();
            out += ",\"look\":{\"rect\":[" + Number(area.min.x) + "," + Number(area.min.y) + "," +
                   Number(area.Size().x) + "," + Number(area.Size().y) +
                   "],\"dragging\":" + (look && look->Pressed ? "true" : "false") + "}";
        }
    if (flow->MainCameraHolder) {
        glm::vec3 view = flow->MainCameraHolder->GetTransform().LocalEulerAngles();
        out += ",\"view\":[" + Number(view.x) + "," + Number(view.y) + "]";
    }
    out += SightsJson(world);
    if (std::optional<glm::vec2> target = MissileAim(world, *flow))
        out += ",\"target\":[" + Number(target->x) + "," + Number(target->y) + "]";
    return out + "}";
}

}  // namespace velmora
