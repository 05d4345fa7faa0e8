/*
 * Drives the UI and input code through a real World: elements are built under one canvas, input is
 * injected, the world is ticked, and then rectangles, recorded presses, click counts or input
 * state are checked. Injected input takes effect in a tick, so checks on handlers and on touch,
 * mouse and key state come after one. A whole click needs two ticks, the press in the first and
 * the release in the second. The UI tests start on a 1920 by 1080 screen, where a canvas unit is
 * one pixel, until a test changes the size.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// Keeps the pointer ids in arrival order, so one comparison checks who was pressed, how often and
// by what: the mouse arrives as -1, a touch under its own id.
class PressLog : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { downs.push_back(d.pointerId); }
    void OnPointerUp(const PointerEventData& d) override { ups.push_back(d.pointerId); }
    std::vector<int> downs, ups;
};

struct Fixture {
    World world{WorldSettings{1, 1920, 1080}};
    GameObject* canvas;
    Fixture() {
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Anchors the element to its parent's zero corner, so the centre is measured from there and
    // not from the parent's middle. Without a parent it hangs on the canvas.
    GameObject* Element(const char* name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* g = world.CreateGameObject(name, parent ? parent : &canvas->GetTransform());
        g->AddComponent<RectTransform>()->Place({0.f, 0.f}, center, size);
        g->AddComponent<Image>();
        return g;
    }
};

}  // namespace

TEST(UI, RectsFollowAnchorsPivotAndCanvasScale) {
    Fixture f;
    GameObject* corner = f.world.CreateGameObject("corner", &f.canvas->GetTransform());
    auto* rect = corner->AddComponent<RectTransform>();
    // The anchor is the corner at 1920, 1080. The centre lies 50 units inward at 1870, 1030, and
    // half the size is 50, so the rectangle runs from 1820 to 1920 across and up to 1080. At half
    // scale the left edge is 935 - 25 = 910.
    rect->Place({1.f, 1.f}, {-50.f, -50.f}, {100.f, 100.f});
    Rect r = rect->ScreenRect();
    EXPECT_FLOAT_EQ(r.min.x, 1820.f);
    EXPECT_FLOAT_EQ(r.max.y, 1080.f);
    // Half the screen: everything scales by one half and stays anchored to the corner.
    f.world.SetScreenSize(960, 540);
    r = rect->ScreenRect();
    EXPECT_FLOAT_EQ(r.min.x, 910.f);
    EXPECT_FLOAT_EQ(r.max.y, 540.f);
    // A tall narrow window: the reference rectangle still fits, the corner stays on screen.
    f.world.SetScreenSize(400, 1000);
    r = rect->ScreenRect();
    // Only containment is checked here, with a thousandth of a pixel allowed for rounding.
    EXPECT_LE(r.max.x, 400.f + 1e-3f);
    EXPECT_GE(r.min.x, 0.f);
}

TEST(UI, PointerGoesToTheTopmostElementAndBubblesToHandlers) {
    Fixture f;
    GameObject* back = f.Element("back", {500, 500}, {400, 400});
    auto* backLog = back->AddComponent<PressLog>();
    GameObject* front = f.Element("front", {500, 500}, {100, 100});  // drawn later: on top
    GameObject* label = f.Element("label", {50, 50}, {50, 50}, &front->GetTransform());  // front's centre
    // The label has no handler of its own, so being the topmost hit it forces the press to climb
    // to its parent.
    label->GetComponent<Image>()->RaycastTarget = true;
    auto* frontLog = front->AddComponent<PressLog>();

    // All three elements cover this point: back spans 300 to 700, front 450 to 550 and the label
    // 475 to 525 on both axes.
    EXPECT_EQ(f.world.GetUI().Raycast({500, 500}), label);
    f.world.GetInput().InjectClick({500, 500});
    f.world.Tick(FRAME);
    f.world.Tick(FRAME);
    EXPECT_EQ(frontLog->downs, (std::vector<int>{-1}));  // bubbled up from the label
    EXPECT_EQ(frontLog->ups, (std::vector<int>{-1}));
    EXPECT_TRUE(backLog->downs.empty());

    // 350, 350 is inside back but outside front, so this press has no other element to land on.
    f.world.GetInput().InjectTouch(3, TouchPhase::Began, {350, 350});
    f.world.Tick(FRAME);
    f.world.GetInput().InjectTouch(3, TouchPhase::Ended, {900, 900});  // released elsewhere
    f.world.Tick(FRAME);
    EXPECT_EQ(backLog->downs, (std::vector<int>{3}));
    EXPECT_EQ(backLog->ups, (std::vector<int>{3}));  // the release goes to what took the press
}

TEST(UI, ButtonsClickOnlyWhenInteractableAndReleasedOverThem) {
    Fixture f;
    GameObject* go = f.Element("button", {300, 300}, {200, 100});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });

    // Press and release go into separate frames, and the two positions may differ so that a drag
    // can be played.
    auto click = [&](glm::vec2 down, glm::vec2 up) {
        f.world.GetInput().InjectMouseButton(MouseButton::Left, true, down);
        f.world.Tick(FRAME);
        f.world.GetInput().InjectMouseButton(MouseButton::Left, false, up);
        f.world.Tick(FRAME);
    };
    // The button covers 200 to 400 by 250 to 350, so moving to 310, 290 stays on it and still
    // counts as a click.
    click({300, 300}, {310, 290});
    EXPECT_EQ(clicks, 1);
    click({300, 300}, {800, 800});  // dragged off before release
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    click({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    go->SetActive(false);
    click({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 1);
    // Active and interactable again, so the count can stay at 1 only because the listener is gone.
    go->SetActive(true);
    button->OnClick.RemoveAllListeners();
    click({300, 300}, {300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST(Input, TouchPhasesMouseTransitionsAndKeys) {
    World world;
    InputState& in = world.GetInput();
    in.InjectTouch(0, TouchPhase::Began, {10, 10});
    // Pressed as a capital and queried in lower case: both characters must map to the same key.
    in.InjectKey(KeyFromChar('G'), true);
    world.Tick(FRAME);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetKeyDown(KeyFromChar('g')));
    world.Tick(FRAME);
    // With nothing new injected the touch stays listed as stationary, and the key counts as held
    // but no longer as just pressed.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.GetKeyDown(KeyFromChar('g')));
    EXPECT_TRUE(in.GetKey(KeyFromChar('g')));
    in.InjectTouch(0, TouchPhase::Moved, {20, 15});
    world.Tick(FRAME);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position of the frame before: 20, 15 less 10, 10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(10, 5));
    in.InjectTouch(0, TouchPhase::Ended, {20, 15});
    world.Tick(FRAME);
    ASSERT_EQ(in.TouchCount(), 1);  // an ended touch is listed for its last frame
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    world.Tick(FRAME);
    EXPECT_EQ(in.TouchCount(), 0);

    in.InjectClick({5, 5});
    world.Tick(FRAME);
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(in.GetMouseButton(MouseButton::Left));
    world.Tick(FRAME);
    EXPECT_TRUE(in.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(in.GetMouseButton(MouseButton::Left));
    world.Tick(FRAME);
    EXPECT_FALSE(in.GetMouseButtonUp(MouseButton::Left));
}

// A small picture with a thumb-sized hit area: presses around it land on it,
// in canvas units and scaled with it; one scaled down to nothing takes none.
TEST(UI, AMinimumHitSizeGrowsWhereASmallElementTakesPressesButNotItsPicture) {
    Fixture f;
    f.world.SetScreenSize(960, 540);  // half the reference: a canvas unit is half a pixel
    GameObject* small = f.Element("small", {500, 500}, {40, 20});
    auto* log = small->AddComponent<PressLog>();
    Image& picture = *small->GetComponent<Image>();
    // In canvas units: at half scale 120 becomes 60 pixels, while the 40 by 20 picture covers 20
    // by 10, so both sides are widened.
    picture.MinHitSize = {120.f, 120.f};
    const Rect hit = picture.HitRect();
    EXPECT_FLOAT_EQ(hit.Size().x, 60.f);
    EXPECT_FLOAT_EQ(hit.Size().y, 60.f);
    EXPECT_EQ(hit.Center(), small->GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_FLOAT_EQ(small->GetComponent<RectTransform>()->ScreenRect().Size().x, 20.f)
        << "the picture is as it was";

    // Half of the 60 pixel side is 30, so 29 lands and 31 misses. The diagonal press at -29, 29 is
    // about 41 pixels out and still lands, so the area is a square and not a circle.
    const struct {
        glm::vec2 offset;  // from the centre, in pixels
        bool lands;
    } presses[] = {{{0, 0}, true},    {{29, 0}, true},  {{0, -29}, true},
                   {{-29, 29}, true}, {{31, 0}, false}, {{0, 31}, false}};
    // A running total: a press that lands adds exactly one, and a miss must leave it as it was.
    int expected = 0;
    for (const auto& press : presses) {
        f.world.GetInput().InjectClick(hit.Center() + press.offset);
        f.world.Tick(FRAME);
        f.world.Tick(FRAME);
        if (press.lands) ++expected;
        EXPECT_EQ(static_cast<int>(log->downs.size()), expected) << press.offset.x << "," << press.offset.y;
    }
    // A side already larger than the minimum is kept.
    picture.MinHitSize = {10.f, 120.f};
    // The minimum of 10 units is 5 pixels here, less than the picture's own 20, so the width
    // stays.
    EXPECT_FLOAT_EQ(picture.HitRect().Size().x, 20.f);
    // Scaled down to nothing: not there to touch.
    small->GetTransform().SetLocalScale({0.f, 0.f, 1.f});
    // The rectangle was copied before the scaling, so its centre still marks where the element
    // was. MinHitSize is still set, so the miss comes from the scale and not from a lack of a
    // minimum.
    f.world.GetInput().InjectClick(hit.Center());
    f.world.Tick(FRAME);
    f.world.Tick(FRAME);
    EXPECT_EQ(static_cast<int>(log->downs.size()), expected);
}
