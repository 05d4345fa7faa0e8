// The HUD as a player sees it in a stage, on screens from 4:3 to 21:9: every
// control stands whole on the screen and none covers another, and every panel
// slid away is wholly off the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Hider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/WaveAnimationScript.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

const Screen SCREENS[] = {
    {"4:3", 1440, 1080},    {"16:10", 1680, 1050}, {"16:9", 1280, 720},
    {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080},
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HudLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(HudLayout, ControlsStandWholeOnTheScreenAndApart) {
    Screen screen = GetParam();
    MenuScenario game({}, GameAppSettings{.ScreenWidth = screen.width, .ScreenHeight = screen.height});
    game.RunToIdleMenu();
    game.ClickStart();
    game.PressReady();
    game.Tick(SLIDE_FRAMES + 10);
    UIHolder& ui = *game.UI();

    std::vector<std::pair<std::string, engine::Rect>> controls;
    auto add = [&](const std::string& name, engine::GameObject* object) {
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name;
        controls.emplace_back(name, object->GetComponent<engine::RectTransform>()->ScreenRect());
    };
    engine::GameObject& hud = *ui.InGameUI;
    for (const char* name : {"PauseButton", "HealthHolder", "WaveText", "GoldHolder", "SkillMagicMissile",
                             "SkillFireBall", "SkillMagicSpear", "SkillBoltFall", "ManaBarHolder", "ManaBall",
                             "ChestSlot0", "ChestSlot1", "ChestSlot2"})
        add(name, hud.FindInDescendants(name));
    add("JoystickRing", ui.Joystick->FindInDescendants("Ring"));

    const float slack = 1.f;  // a pixel of rounding
    for (const auto& [name, rect] : controls) {
        EXPECT_GE(rect.min.x, -slack) << screen.name << ": " << name << " leaves the screen on the left";
        EXPECT_GE(rect.min.y, -slack) << screen.name << ": " << name << " leaves the screen at the bottom";
        EXPECT_LE(rect.max.x, screen.width + slack) << screen.name << ": " << name << " leaves on the right";
        EXPECT_LE(rect.max.y, screen.height + slack) << screen.name << ": " << name << " leaves at the top";
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
                << screen.name << ": " << controls[i].first << " covers " << controls[j].first;
}

// What of a slid-away panel still shows on the screen: one line per visible
// picture or text under a Hider that rests at its hidden place.
std::set<std::string> HiddenButShown(MenuScenario& game, const Screen& screen, const char* moment) {
    std::set<std::string> shown;
    const engine::Rect display{{0.f, 0.f},
                               {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    for (const auto& scene : game.World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (Hider* hider : root->GetComponentsInChildren<Hider>()) {
                if (!hider->OriginalPosition || hider->MovementTween.IsActive()) continue;
                glm::vec2 away = hider->MovementVector() * hider->MoveAmount;
                glm::vec3 hidden = *hider->OriginalPosition + glm::vec3(away, 0.f);
                if (away == glm::vec2(0.f) || hider->GetTransform().LocalPosition() != hidden) continue;
                for (engine::Graphic* graphic :
                     hider->GetGameObject().GetComponentsInChildren<engine::Graphic>()) {
                    if (graphic->Color.a <= 0.f || !graphic->GetRect()) continue;
                    engine::Rect rect = graphic->GetRect()->ScreenRect();
                    if (Overlap(rect, display))
                        shown.insert(std::string(moment) + ": " + hider->GetGameObject().Name() + " / " +
                                     graphic->GetGameObject().Name());
                }
            }
    return shown;
}

// In the menu with the options, upgrade and skin panels opened and closed, and
// then in play: nothing that slid away peeks in at an edge.
TEST_P(HudLayout, SlidAwayPanelsAreWhollyOffTheScreen) {
    Screen screen = GetParam();
    MenuScenario game({}, GameAppSettings{.ScreenWidth = screen.width, .ScreenHeight = screen.height});
    game.RunToIdleMenu();
    std::set<std::string> shown;
    GameController& flow = *game.Controller();
    for (auto [open, close] : {std::pair{&GameController::OpenOptionsMenu, &GameController::CloseOptionsMenu},
                               {&GameController::ShowUpgradeMenu, &GameController::HideUpgradeMenu},
                               {&GameController::ShowSkinMenu, &GameController::HideSkinMenu}}) {
        (flow.*open)();
        game.Tick(SLIDE_FRAMES);
        (flow.*close)();
        game.Tick(SLIDE_FRAMES);
        shown.merge(HiddenButShown(game, screen, "menu"));
    }
    game.ClickStart();
    game.Tick(SLIDE_FRAMES);
    shown.merge(HiddenButShown(game, screen, "title card"));
    game.PressReady();
    game.Tick(SLIDE_FRAMES + 10);
    shown.merge(HiddenButShown(game, screen, "play"));
    EXPECT_TRUE(shown.empty()) << screen.name << ": " << ::testing::PrintToString(shown);
}

// The names of the pictures and texts under `panel` that reach into the screen.
void CollectOnScreen(const engine::GameObject& panel, const Screen& screen, const std::string& label,
                     std::set<std::string>& shown) {
    const engine::Rect display{{0.f, 0.f},
                               {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    for (engine::Graphic* graphic : panel.GetComponentsInChildren<engine::Graphic>(true))
        if (graphic->GetRect() && Overlap(graphic->GetRect()->ScreenRect(), display))
            shown.insert(label + " / " + graphic->GetGameObject().Name());
}

// Every panel that can slide away, whether it has been on the screen yet or
// not, put for a moment at its hidden place (its shown place moved by its
// travel): what of it would still be seen. A picture that is clear or switched
// off now counts too, since it may light up while the panel is away. The wave
// banner waits at either side of the screen the same way.
std::set<std::string> OnScreenWhenHidden(MenuScenario& game, const Screen& screen, const char* moment) {
    std::set<std::string> shown;
    for (const auto& scene : game.World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (Hider* hider : root->GetComponentsInChildren<Hider>(true)) {
                engine::Transform& transform = hider->GetTransform();
                const engine::Transform* parent = transform.Parent();
                const std::string label = std::string(moment) + ": " +
                                          (parent ? parent->GetGameObject().Name() + "/" : std::string()) +
                                          hider->GetGameObject().Name();
                glm::vec2 away = hider->MovementVector() * hider->MoveAmount;
                if (away == glm::vec2(0.f)) {
                    shown.insert(label + " never leaves");
                    continue;
                }
                const glm::vec3 now = transform.LocalPosition();
                transform.SetLocalPosition(hider->OriginalPosition.value_or(now) + glm::vec3(away, 0.f));
                CollectOnScreen(hider->GetGameObject(), screen, label, shown);
                transform.SetLocalPosition(now);
            }
    WaveAnimationScript* banner = game.UI()->WaveAnimation.Get();
    if (!banner || !banner->MainHolder) {
        shown.insert(std::string(moment) + ": no wave banner");
        return shown;
    }
    engine::RectTransform& holder = *banner->MainHolder;
    const glm::vec2 now = holder.AnchoredPosition();
    for (float side : {-1.f, 1.f}) {
        holder.SetAnchoredPosition({side * banner->XDisplacement, now.y});
        CollectOnScreen(holder.GetGameObject(), screen,
                        std::string(moment) + (side < 0.f ? ": wave banner waiting" : ": wave banner gone"),
                        shown);
    }
    holder.SetAnchoredPosition(now);
    return shown;
}

// Every panel of the menus, the HUD, the title card and the prompts, checked
// in the menu and again in play (where the HUD has taken its places).
TEST_P(HudLayout, EveryPanelIsWhollyOffTheScreenWhenHidden) {
    Screen screen = GetParam();
    MenuScenario game({}, GameAppSettings{.ScreenWidth = screen.width, .ScreenHeight = screen.height});
    game.RunToIdleMenu();
    std::set<std::string> shown = OnScreenWhenHidden(game, screen, "menu");
    game.ClickStart();
    game.PressReady();
    game.Tick(SLIDE_FRAMES + 10);
    shown.merge(OnScreenWhenHidden(game, screen, "play"));
    EXPECT_TRUE(shown.empty()) << screen.name << ": " << ::testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ':' || c == '.') c = '_';
                             return "Aspect" + name;
                         });

}  // namespace
}  // namespace velmora::testing
