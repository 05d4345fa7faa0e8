/*
 * Describes the running game as one JSON object, so that a test can see what is on the screen and
 * where to touch it. ProbeGame writes the object from its opening to its closing brace, and the
 * helpers supply the parts. ButtonJson returns a bare value to go behind a key. The other JSON
 * helpers return text that starts with a comma, and some return an empty string when there is
 * nothing to tell, so a reader must expect missing keys. Nothing is kept between calls: scene
 * objects are looked up afresh each time.
 */
#include "app/web/PageProbe.h"

#include <cstdio>
#include <optional>

#include <glm/common.hpp>

#include "ads/HouseVideoAdNetwork.h"
#include "app/MissileAim.h"
#include "app/web/PageSights.h"
#include "core/GameScenes.h"
#include "core/Hider.h"
#include "crystal/CrystalController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "spells/CameraRotationController.h"

namespace velmora {

namespace {

// Four significant digits, not four decimals: 0.123456 becomes 0.1235 and 1234.6 becomes 1235, so
// figures from 1000 up carry no fraction. From 10000 up the text takes an exponent, as in
// 1.235e+04 for 12346, which JSON still reads as a number.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A button as the player sees it: its rect, its image's colour, and whether a
// touch at its centre reaches it (shown, live, on top).
std::string ButtonJson(engine::World& world, engine::GameObject* object) {
    // A null object is allowed and ends as the JSON word null, as does one without a Button or a
    // RectTransform. Callers can therefore pass the result of a failed lookup straight in.
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!button || !rect) return "null";
    engine::Rect area = rect->ScreenRect();
    // Whole pixels, as a touch has: a rect from 10 to 21 has its centre at 15.5 and is tested at
    // 15.
    glm::vec2 centre = glm::floor(area.Center());
    engine::GameObject* hit = world.GetUI().Raycast(centre);
    // The ray may stop at something drawn inside the button, such as its label, so a hit on a
    // child counts as well. Anything else on top makes the button not pressable, even while it is
    // live and shown.
    bool pressable = button->IsActiveAndEnabled() && button->Interactable() && hit &&
                     (hit == object || hit->GetTransform().IsChildOf(object->GetTransform()));
    // A button without an image of its own reports black. The alpha is not written.
    auto* image = object->GetComponent<engine::Image>();
    glm::vec4 color = image ? image->Color : glm::vec4(0.f);
    return "{\"rect\":[" + Number(area.min.x) + "," + Number(area.min.y) + "," + Number(area.Size().x) + "," +
           Number(area.Size().y) + "],\"color\":[" + Number(color.r) + "," + Number(color.g) + "," +
           Number(color.b) + "],\"pressable\":" + (pressable ? "true" : "false") + "}";
}

// The crystal as the main camera shows it: the screen point of its centre and
// the height on the screen of its upright extent (how large the field of view
// makes it: its idle turn about the upright axis leaves that extent alone), or
// "" when it is not in view.
std::string CrystalJson(engine::World& world, GameController& flow) {
    CrystalController* crystal = flow.Crystal.Get();
    engine::GameObject* mesh = crystal ? crystal->CrystalMesh.Get() : nullptr;
    auto* renderer = mesh ? mesh->GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Camera* camera = engine::Camera::Main(world);
    if (!renderer || !camera) return "";
    engine::Bounds bounds = renderer->WorldBounds();
    // Half the height of the world box, upright only: a mesh 3 units tall is measured from 1.5
    // above its centre to 1.5 below.
    glm::vec3 half(0.f, bounds.Size().y * 0.5f, 0.f);
    glm::vec3 centre = camera->WorldToScreenPoint(bounds.Center());
    glm::vec3 top = camera->WorldToScreenPoint(bounds.Center() + half);
    glm::vec3 bottom = camera->WorldToScreenPoint(bounds.Center() - half);
    // All three points must lie in front of the camera, since a projected point from behind it
    // would give a meaningless height.
    if (centre.z <= 0.f || top.z <= 0.f || bottom.z <= 0.f) return "";  // behind the camera
    return ",\"crystal\":[" + Number(centre.x) + "," + Number(centre.y) + "," + Number(top.y - bottom.y) +
           "]";
}

// Every button shown on the screen, by its object's name, with its rect and
// whether a touch at its centre reaches it: what the test presses by touch.
std::string ButtonsJson(engine::World& world) {
    // A list and not an object keyed by name, because several buttons may share one name.
    std::string out = ",\"buttons\":[";
    bool first = true;
    for (engine::Canvas* canvas : world.GetUI().ScreenCanvases())
        for (engine::Button* button : canvas->GetGameObject().GetComponentsInChildren<engine::Button>()) {
            std::string one = ButtonJson(world, &button->GetGameObject());
            // A button without a RectTransform has no place on the screen and is left out. This
            // must stay ahead of the substr below, which expects an object.
            if (one == "null") continue;
            // Puts the name in front of ButtonJson's fields by dropping that text's opening brace:
            // {"rect":... turns into {"name":"StartButton","rect":... A change to how ButtonJson
            // begins has to be matched here.
            out += (first ? "{\"name\":\"" : ",{\"name\":\"") + button->GetGameObject().Name() + "\"," +
                   one.substr(1);
            first = false;
        }
    return out + "]";
}

// The summary's chests where its 3D camera shows them, once they can be chosen.
std::string ChestsJson(engine::World& world, UIHolder& ui, PlayerService& profile) {
    // No key at all means that the chests cannot be chosen yet, while an empty list means that
    // they can but none is shown.
    GameOverSummaryScript* summary = ui.GameOverSummaryScript.Get();
    if (!summary || !summary->GetGameObject().ActiveInHierarchy() || !summary->CanClickChests()) return "";
    engine::Camera* camera = summary->UI3DCamera.Get();
    if (!camera) return "";
    std::string out = ",\"chests\":[";
    bool first = true;
    for (const engine::Handle<UIChest>& chest : profile.ChestsGained) {
        // Skipped chests leave no gap, so a position in this list need not be the chest's index in
        // ChestsGained.
        if (!chest || !chest->GetGameObject().ActiveInHierarchy()) continue;
        glm::vec3 screen =
            camera->WorldToScreenPoint(chest->GetTransform().Position() + glm::vec3(0.f, -0.2f, 0.f));
        // The point lies 0.2 world units below the chest's own position, seen through the
        // summary's camera and not the main one.
        out += (first ? "[" : ",[") + Number(screen.x) + "," + Number(screen.y) + "]";
        first = false;
    }
    return out + "]";
}

// The summary's gold figure as it shows it, and whether a video ad plays.
std::string SummaryJson(UIHolder& ui, engine::Container& services) {
    std::string out;
    GameOverSummaryScript* summary = ui.GameOverSummaryScript.Get();
    // Sent as a string because it is the label's text, which may differ from the profile's gold
    // that ProbeGame reports.
    if (summary && summary->GetGameObject().ActiveInHierarchy() && summary->GoldGainedText)
        out += ",\"summaryGold\":\"" + summary->GoldGainedText->Value + "\"";
    const bool playing = services.Resolve<HouseVideoAdNetwork>().IsPlaying();
    return out + ",\"video\":" + (playing ? "true" : "false");
}

// The game's own loading bar while its loading screen shows: the fill, 0 to 1.
std::string LoadingJson(UIHolder& ui) {
    // The key is missing while the loading screen is away, so its absence is not the same as a
    // fill of 0.
    LoadingScreenScript* loading = ui.LoadingScreen.Get();
    if (!loading || !loading->GetGameObject().ActiveInHierarchy() || !loading->ProgressBar) return "";
    return ",\"loading\":" + Number(loading->ProgressBar->FillAmount);
}

}  // namespace

// The text stays without its closing brace until a return adds it, so each new part has to begin
// with a comma. The screen size, game time and time scale come first because they need nothing but
// the world.
std::string ProbeGame(engine::World& world) {
    std::string out = "{\"screen\":[" + std::to_string(world.ScreenWidth()) + "," +
                      std::to_string(world.ScreenHeight()) + "]";
    out += ",\"gameTime\":" + Number(world.GetTime().GameTime());
    out += ",\"timeScale\":" + Number(world.GetTime().TimeScale());
    engine::GameObject* controllerObject = world.Find("GameController");
    GameController* flow = controllerObject ? controllerObject->GetComponent<GameController>() : nullptr;
    UIHolder* ui = flow ? flow->UI.Get() : nullptr;
    // Without the controller or its UI, the answer is still a complete object that holds just the
    // three keys above.
    if (!flow || !ui) return out + "}";
    // An empty handle counts as not active, so the flags below are false rather than missing.
    auto active = [](const engine::Handle<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); };
    out += std::string(",\"menu\":") + (active(ui->MainMenu) ? "true" : "false");
    out += std::string(",\"stage\":") + (active(ui->InGameUI) ? "true" : "false");
    out += std::string(",\"lost\":") + (flow->GameOvered ? "true" : "false");
    // The first entry of the list stands for the whole pause display. The check for an empty list
    // must come before front().
    bool paused = !ui->ActivateOnPause.empty() && active(ui->ActivateOnPause.front());
    out += std::string(",\"paused\":") + (paused ? "true" : "false");
    // Gold, level, chests, the summary's gold and the video flag need the gameplay scene's
    // services, so they are all absent when that scene or its container is not there.
    if (engine::Scene* scene = world.GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE))
        if (engine::Container* services = scene->GetContainer()) {
            PlayerService& profile = services->Resolve<PlayerService>();
            out +=
                ",\"gold\":" + std::to_string(profile.Gold) + ",\"level\":" + std::to_string(profile.Stage);
            out += ChestsJson(world, *ui, profile);
            out += SummaryJson(*ui, *services);
        }
    // The begin, ready and resume keys are written on every full answer, with null for a button
    // that is not found.
    engine::GameObject* begin = ui->MainMenu ? ui->MainMenu->FindInDescendants("StartButton") : nullptr;
    out += ",\"begin\":" + ButtonJson(world, begin);
    StageStartAnimationScript* card = ui->StageStartAnimation.Get();
    Hider* ready = card ? card->ReadyButton.Get() : nullptr;
    out += ",\"ready\":" + ButtonJson(world, ready ? &ready->GetGameObject() : nullptr);
    engine::GameObject* resume = nullptr;
    // Several objects may be switched on by a pause; the first one with a ResumeButton below it is
    // used.
    for (const engine::Handle<engine::GameObject>& shown : ui->ActivateOnPause)
        if (!resume && shown) resume = shown->FindInDescendants("ResumeButton");
    out += ",\"resume\":" + ButtonJson(world, resume);
    // The look ring, whether a finger drags it, and where the view points.
    if (ui->Joystick && ui->Joystick->ActiveInHierarchy())
        if (auto* rect = ui->Joystick->GetComponent<engine::RectTransform>()) {
            engine::Rect area = rect->ScreenRect();
            // Without the rotation script the ring is still reported, as not dragged.
            auto* look = ui->Joystick->GetComponent<CameraRotationController>();
            out += ",\"look\":{\"rect\":[" + Number(area.min.x) + "," + Number(area.min.y) + "," +
                   Number(area.Size().x) + "," + Number(area.Size().y) +
                   "],\"dragging\":" + (look && look->Pressed ? "true" : "false") + "}";
        }
    if (flow->MainCameraHolder) {
        // The holder's own turn relative to its parent, as Euler angles; the roll about z is left
        // out.
        glm::vec3 view = flow->MainCameraHolder->GetTransform().LocalEulerAngles();
        out += ",\"view\":[" + Number(view.x) + "," + Number(view.y) + "]";
    }
    out += CrystalJson(world, *flow);
    out += LoadingJson(*ui);
    out += ButtonsJson(world);
    out += SightsJson(world);
    // Written only when MissileAim finds a point, so a missing target means that there is nothing
    // to aim at just now.
    if (std::optional<glm::vec2> target = MissileAim(world, *flow))
        out += ",\"target\":[" + Number(target->x) + "," + Number(target->y) + "]";
    return out + "}";
}

}  // namespace velmora
