// The window's events as the world's input: pixels from the bottom left,
// small finger ids, touches and mouse kept apart, keys mapped.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {

// SDL's own numbers (SDL_keycode.h), so the test needs no SDL header.
constexpr int32_t SDLK_F1_ = 0x4000003A;
// Keys that print no character have keycodes made of the keyboard scancode with bit 30 set, so F12
// is scancode 0x45 plus 0x40000000. Keys that do print use the character's own code, which is why
// the key table below can write 'a' or ' ' directly.
constexpr int32_t SDLK_F12_ = 0x40000045;
constexpr int32_t SDLK_RIGHT_ = 0x4000004F;
constexpr int32_t SDLK_UP_ = 0x40000052;
constexpr int32_t SDLK_CAPSLOCK_ = 0x40000039;

// GoogleTest builds a new fixture for each test, so no finger, button or key carries over from one
// test to the next.
struct InputFixture : ::testing::Test {
    // The first size is the window in SDL's units, the second the same window in pixels. With a
    // scale of 2 on both axes, a test that forgot the conversion would see different numbers.
    InputFixture() { sdl.SetSizes({640.f, 360.f}, {1280.f, 720.f}); }  // a high-DPI window
    SdlInput sdl;
    // The On... calls write into this state, and BeginFrame hands back the pointer events gathered
    // since the previous BeginFrame. A check on the state therefore needs a BeginFrame after the
    // calls that feed it.
    InputState input;
};

TEST_F(InputFixture, MousePositionsArePixelsFromTheBottomLeft) {
    sdl.OnMouseButton(input, 1, true, 100.f, 60.f, false);
    auto events = input.BeginFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].pointerId, -1);
    // x is 100 * 2 = 200. y is flipped after scaling: 720 - 60 * 2 = 600.
    EXPECT_EQ(events[0].position, glm::vec2(200.f, 600.f));

    sdl.OnMouseMotion(input, 320.f, 180.f, false);
    sdl.OnMouseButton(input, 1, false, 320.f, 180.f, false);
    events = input.BeginFrame();
    // The motion and the release each give an event, in the order they were fed, so the Up is the
    // second.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(input.MousePosition(), glm::vec2(640.f, 360.f));
}

TEST_F(InputFixture, FingersGetTheLowestFreeIdsAndTheirOwnPositions) {
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Down, 0.25f, 0.25f, false);
    sdl.OnFinger(input, 4242, SdlInput::FingerPhase::Down, 0.75f, 0.5f, false);
    auto events = input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // Finger coordinates are fractions of the window measured from the top left: 0.25 * 1280 = 320
    // and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(320.f, 540.f));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

    // The first finger lifts; a new one takes its id, the second keeps its own.
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Up, 0.25f, 0.25f, false);
    sdl.OnFinger(input, 4242, SdlInput::FingerPhase::Motion, 0.8f, 0.5f, false);
    // Takes the lift and the motion out of the queue, so the next frame holds just the new
    // finger's Down.
    input.BeginFrame();
    sdl.OnFinger(input, 777, SdlInput::FingerPhase::Down, 0.1f, 0.9f, false);
    events = input.BeginFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pointerId, 0);
    // Fingers 4242 and 777 are down; 9001 no longer counts.
    EXPECT_EQ(sdl.ActiveFingers(), 2);
    // A finger SDL never reported down is not invented.
    sdl.OnFinger(input, 31337, SdlInput::FingerPhase::Motion, 0.5f, 0.5f, false);
    EXPECT_TRUE(input.BeginFrame().empty());
}

TEST_F(InputFixture, ACancelledFingerReachesTheWorldAsACancelAndFreesItsId) {
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Down, 0.25f, 0.25f, false);
    input.BeginFrame();
    // The cancel reports x = 0.3, which would be pixel 384. The position check at the end expects
    // 320, the x of the Down, so the two must differ here.
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Cancel, 0.3f, 0.25f, false);
    auto events = input.BeginFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(sdl.ActiveFingers(), 0);
    EXPECT_EQ(input.MousePosition(), glm::vec2(320.f, 540.f)) << "a cancel leaves the pointer where it was";
}

TEST_F(InputFixture, AFingerTakenBackEndsCancelledAndItsLateUpIsIgnored) {
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Down, 0.25f, 0.25f, false);
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Motion, 0.5f, 0.25f, false);
    input.BeginFrame();
    // CancelFinger takes no position. The event below carries the last one reported, the motion to
    // (0.5, 0.25), which is pixel (640, 540).
    EXPECT_TRUE(sdl.CancelFinger(input, 9001));
    EXPECT_FALSE(sdl.CancelFinger(input, 9001)) << "once";
    sdl.OnFinger(input, 9001, SdlInput::FingerPhase::Up, 0.5f, 0.25f, false);  // SDL's own, after it
    auto events = input.BeginFrame();
    // Exactly one event: neither the second CancelFinger nor the late Up adds another.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(events[0].position, glm::vec2(640.f, 540.f));
    EXPECT_EQ(sdl.ActiveFingers(), 0);
}

TEST_F(InputFixture, ARealFingerMovesThePointerAndTheMouseSdlMakesOfItDoesNot) {
    sdl.OnFinger(input, 5, SdlInput::FingerPhase::Down, 0.5f, 0.5f, false);
    // If the flag were ignored, this press would move the pointer to (20, 700) and hold the left
    // button; the checks below rule out both.
    sdl.OnMouseButton(input, 1, true, 10.f, 10.f, /*fromTouch=*/true);
    sdl.OnMouseMotion(input, 10.f, 10.f, true);
    auto events = input.BeginFrame();
    ASSERT_EQ(events.size(), 1u) << "one press, not two";
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(input.MousePosition(), glm::vec2(640.f, 360.f));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST_F(InputFixture, SyntheticMouseAndTouchEventsAreIgnored) {
    sdl.OnMouseButton(input, 1, true, 10.f, 10.f, /*fromTouch=*/true);
    sdl.OnMouseMotion(input, 10.f, 10.f, true);
    // For fingers the last argument flags a touch that SDL made from the mouse, the mirror case of
    // fromTouch.
    sdl.OnFinger(input, 1, SdlInput::FingerPhase::Down, 0.5f, 0.5f, /*fromMouse=*/true);
    EXPECT_TRUE(input.BeginFrame().empty());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST_F(InputFixture, KeysMapToTheEnginesKeys) {
    struct Case {
        int32_t sdl;
        std::optional<Key> key;
    };
    // Covers both ends of the letter and digit ranges, keys with and without a character, and one
    // key that must map to nothing.
    const Case cases[] = {
        {'a', KeyFromChar('a')},
        {'z', KeyFromChar('z')},
        {'0', KeyFromChar('0')},
        {'9', KeyFromChar('9')},
        {27, Key::Escape},
        {' ', Key::Space},
        {SDLK_F1_, Key::F1},
        {SDLK_F12_, Key::F12},
        {SDLK_RIGHT_, Key::Right},
        {SDLK_UP_, Key::Up},
        {SDLK_CAPSLOCK_, std::nullopt},
    };
    // The keycode is printed on failure because the loop's line number alone would not tell which
    // case broke.
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

    sdl.OnKey(input, 'm', true, false);
    sdl.OnKey(input, 'm', true, true);  // auto-repeat is not a new press
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyFromChar('m')));
    // A frame with no new key event: the press edge is over, but the key still counts as held
    // because no release came.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(KeyFromChar('m')));
    EXPECT_FALSE(input.GetKeyDown(KeyFromChar('m')));
}

TEST_F(InputFixture, GyroRatesReachTheWorld) {
    // The three rates must arrive unscaled, in the same order and with their signs; the negative y
    // would expose a flip.
    sdl.OnGyro(input, {0.1f, -0.2f, 0.3f});
    input.BeginFrame();
    EXPECT_TRUE(input.GyroAvailable());
    EXPECT_EQ(input.GyroRotationRate(), glm::vec3(0.1f, -0.2f, 0.3f));
}

}  // namespace
