// The pointer position by touch as a phone engine gives it: the first finger
// carries it, later fingers and the mouse's own position stay apart; a touch
// tap takes two frames; a touch the system takes back lets go and clicks nothing.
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

TEST(TouchPointer, ThePrimaryTouchMovesThePointerAndTheMouseKeepsItsOwnPlace) {
    InputState input;
    input.InjectMouseMove({10.f, 10.f});
    input.BeginFrame();

    input.InjectTouch(4, TouchPhase::Began, {100.f, 200.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100.f, 200.f)) << "the first finger down carries the pointer";
    EXPECT_EQ(input.MouseDevicePosition(), glm::vec2(10.f, 10.f));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left)) << "a touch is no mouse button";

    // A second finger neither takes the pointer down nor moves it.
    input.InjectTouch(5, TouchPhase::Began, {700.f, 50.f});
    input.InjectTouch(5, TouchPhase::Moved, {720.f, 60.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100.f, 200.f));
    input.InjectTouch(4, TouchPhase::Moved, {130.f, 210.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(130.f, 210.f));

    // Lifted, it stays where the finger left; the finger still down does not take over...
    input.InjectTouch(4, TouchPhase::Ended, {140.f, 220.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(140.f, 220.f));
    input.InjectTouch(5, TouchPhase::Moved, {730.f, 70.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(140.f, 220.f));
    // ...but the next finger down on an empty glass does, and the mouse moves it as ever.
    input.InjectTouch(5, TouchPhase::Ended, {730.f, 70.f});
    input.InjectTouch(0, TouchPhase::Began, {300.f, 300.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(300.f, 300.f));
    input.InjectMouseMove({20.f, 30.f});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(20.f, 30.f));
    EXPECT_EQ(input.MouseDevicePosition(), glm::vec2(20.f, 30.f));

    // A cancelled primary touch leaves the pointer where it last was pressed.
    input.InjectTouch(0, TouchPhase::Moved, {310.f, 310.f});
    input.BeginFrame();
    input.InjectTouch(0, TouchPhase::Canceled, {900.f, 900.f});
    std::vector<PointerEvent> events = input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(310.f, 310.f));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(events[0].pointerId, 0);
}

TEST(TouchPointer, ATouchTapGoesDownNowAndLiftsOnTheNextFrame) {
    InputState input;
    input.InjectTouchTap(3, {50.f, 60.f});
    std::vector<PointerEvent> down = input.BeginFrame();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(down[0].pointerId, 3);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.MousePosition(), glm::vec2(50.f, 60.f));

    std::vector<PointerEvent> up = input.BeginFrame();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.BeginFrame().empty());
    EXPECT_EQ(input.TouchCount(), 0);
}

class ReleaseRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData& d) override { ups.push_back(d.canceled); }
    int downs = 0;
    std::vector<bool> ups;  // whether each release was a cancel
};

TEST(TouchPointer, ACancelledTouchReleasesWhatItPressedAndClicksNothing) {
    World world{WorldSettings{1, 1920, 1080}};
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = world.CreateGameObject("Button", &canvas->GetTransform());
    go->AddComponent<RectTransform>()->Place({0.f, 0.f}, {300.f, 300.f}, {200.f, 100.f});
    go->AddComponent<Image>();
    auto* recorder = go->AddComponent<ReleaseRecorder>();
    int clicks = 0;
    go->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });
    InputState& input = world.GetInput();

    input.InjectTouch(1, TouchPhase::Began, {300.f, 300.f});
    world.Tick(FRAME);
    input.InjectTouch(1, TouchPhase::Canceled, {300.f, 300.f});
    world.Tick(FRAME);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, std::vector<bool>{true});

    // The same touch lifted is a click, as is a touch tap.
    input.InjectTouch(1, TouchPhase::Began, {300.f, 300.f});
    world.Tick(FRAME);
    input.InjectTouch(1, TouchPhase::Ended, {300.f, 300.f});
    world.Tick(FRAME);
    input.InjectTouchTap(0, {310.f, 290.f});
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(recorder->ups, (std::vector<bool>{true, false, false}));
}

}  // namespace
