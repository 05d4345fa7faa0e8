// A button inside an element that takes pointer-downs (a full-screen tap
// catcher, the summary's chest taps): the parent sees the press, and the button
// still gets its click.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

class TapCatcher : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { downs.push_back(d.position); }
    std::vector<glm::vec2> downs;
};

TEST(UIClickRouting, AButtonInsideAPressTakerStillClicks) {
    World world{WorldSettings{1, 1920, 1080}};
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = world.CreateGameObject("Screen", &canvas->GetTransform());
    screen->AddComponent<RectTransform>()->Stretch();
    screen->AddComponent<Image>();
    auto* catcher = screen->AddComponent<TapCatcher>();
    GameObject* go = world.CreateGameObject("Button", &screen->GetTransform());
    go->AddComponent<RectTransform>()->Place({0.f, 0.f}, {300.f, 300.f}, {200.f, 100.f});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });

    world.GetInput().InjectClick({300.f, 300.f});
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(catcher->downs.size(), 1u);

    // Released off the button: no click, as for any button.
    world.GetInput().InjectMouseButton(MouseButton::Left, true, {300.f, 300.f});
    world.Tick(FRAME);
    world.GetInput().InjectMouseButton(MouseButton::Left, false, {900.f, 900.f});
    world.Tick(FRAME);
    EXPECT_EQ(clicks, 1);
    // A tap beside the button reaches only the catcher.
    world.GetInput().InjectClick({900.f, 900.f});
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(catcher->downs.size(), 3u);
}

}  // namespace
