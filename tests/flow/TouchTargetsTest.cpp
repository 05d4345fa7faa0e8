// Every control a player presses is thumb-sized on a phone: on each screen of
// the game, at the phone and tablet shapes (CSS pixels; the canvas is drawn at
// the CSS size times the pixel ratio, which cancels out), the area where a
// touch lands on the control measures at least 44 px on its smaller side.
// Measured by pressing: each point is looked up the way a touch is routed, so
// a neighbour or a cover that takes the touch first shortens the control.
// Prints the smallest control of each shape (VELMORA_TOUCH_LIST=1: every one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UISystem.h"
#include "tests/flow/BootScenario.h"
#include "tests/support/ScreenTour.h"

namespace velmora::testing {
namespace {

constexpr float THUMB = 44.f;  // CSS px

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

// The object that a press at this element goes to, as the interface routes it:
// the first one up the chain with a button, or that takes pointer-downs or drags.
engine::GameObject* PressTarget(engine::GameObject* object) {
    for (engine::GameObject* g = object; g;) {
        for (auto& component : g->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            engine::Component* c = component.get();
            if (dynamic_cast<engine::Button*>(c) || dynamic_cast<engine::IPointerDownHandler*>(c) ||
                dynamic_cast<engine::IDragHandler*>(c))
                return g;
        }
        engine::Transform* parent = g->GetTransform().Parent();
        g = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

struct Measured {
    std::string screen, control;
    float width = 0.f, height = 0.f;
    float Smaller() const { return std::min(width, height); }
};

// Every control on the screen now, with the run of points through its centre,
// across and up, where a touch lands on it.
std::vector<Measured> MeasureControls(engine::World& world, const std::string& screen) {
    engine::UISystem& ui = world.GetUI();
    const glm::vec2 size(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()));
    std::vector<engine::GameObject*> controls;
    for (engine::Graphic* graphic : ui.CollectGraphics()) {
        if (!graphic->RaycastTarget) continue;
        engine::GameObject* target = PressTarget(&graphic->GetGameObject());
        if (!target || std::find(controls.begin(), controls.end(), target) != controls.end()) continue;
        if (auto* button = target->GetComponent<engine::Button>(); button && !button->Interactable())
            continue;
        engine::Rect picture = target->GetComponent<engine::RectTransform>()->ScreenRect();
        // Catchers under the whole field (the play area, the chest choice) are no control.
        if (picture.Size().x * picture.Size().y > 0.4f * size.x * size.y) continue;
        if (picture.Size().x <= 0.f || picture.Size().y <= 0.f) continue;
        controls.push_back(target);
    }

    std::vector<Measured> out;
    for (engine::GameObject* control : controls) {
        const glm::vec2 centre = control->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        if (centre.x < 0.f || centre.y < 0.f || centre.x >= size.x || centre.y >= size.y) continue;
        auto lands = [&](glm::vec2 p) {
            return p.x >= 0.f && p.y >= 0.f && p.x < size.x && p.y < size.y &&
                   PressTarget(ui.Raycast(p)) == control;
        };
        if (!lands(centre)) {
            // Out of reach under a panel is fine; under another control is not.
            engine::GameObject* other = PressTarget(ui.Raycast(centre));
            if (other && std::find(controls.begin(), controls.end(), other) != controls.end())
                ADD_FAILURE() << screen << ": " << other->Name() << " takes the touches at the centre of "
                              << control->Name();
            continue;
        }
        auto run = [&](glm::vec2 step) {
            float length = 0.f;
            for (float sign : {1.f, -1.f})
                for (glm::vec2 p = centre + sign * step; lands(p); p += sign * step)
                    length += glm::length(step);
            return length + glm::length(step);
        };
        constexpr float STEP = 0.25f;
        out.push_back({screen, control->Name(), run({STEP, 0.f}), run({0.f, STEP})});
    }
    return out;
}

class TouchTargets : public ::testing::TestWithParam<Shape> {};

TEST_P(TouchTargets, EveryControlOnEveryScreenIsAtLeastAThumbWide) {
    const Shape shape = GetParam();
    BootScenario game(ScreenTour::PrepareStore,
                      GameAppSettings{.ScreenWidth = shape.width, .ScreenHeight = shape.height});
    ASSERT_TRUE(game.booted);
    ScreenTour tour(game.World(), [&](int frames) { game.Tick(frames); });
    std::vector<Measured> all;
    std::map<std::string, int> perScreen;
    tour.Run([&](const std::string& screen) {
        std::vector<Measured> found = MeasureControls(game.World(), screen);
        perScreen[screen] = static_cast<int>(found.size());
        all.insert(all.end(), found.begin(), found.end());
    });
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [screen, count] : perScreen)
        EXPECT_GT(count, 0) << "no control found on " << screen;

    if (std::getenv("VELMORA_TOUCH_LIST"))
        for (const Measured& m : all)
            std::printf("  %s: %s %.1f x %.1f\n", m.screen.c_str(), m.control.c_str(), m.width, m.height);
    for (const Measured& m : all)
        EXPECT_GE(m.Smaller(), THUMB) << m.screen << ": " << m.control << " takes touches over " << m.width
                                      << " x " << m.height << " px";
    ASSERT_FALSE(all.empty());
    const Measured& smallest =
        *std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.Smaller() < b.Smaller(); });
    std::printf("touch targets %s: %zu controls on %zu screens; smallest %s on %s, %.1f x %.1f CSS px\n",
                shape.name, all.size(), perScreen.size(), smallest.control.c_str(), smallest.screen.c_str(),
                smallest.width, smallest.height);
    RecordProperty("smallest", smallest.control + " on " + smallest.screen + ": " +
                                   std::to_string(smallest.Smaller()) + " px");
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchTargets,
                         ::testing::Values(Shape{"844x390", 844, 390}, Shape{"740x360", 740, 360},
                                           Shape{"667x375", 667, 375}, Shape{"932x430", 932, 430},
                                           Shape{"1024x768", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
