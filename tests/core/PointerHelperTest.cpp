/*
 * Checks how PointerHelper reads a single pointer out of InputState by id, where -1 is the mouse
 * and ids from 0 up are fingers. Each test injects raw mouse or touch events, runs World::Tick so
 * that they take effect, and then queries the state for that frame. Press, release and position
 * are followed frame by frame, because a release is visible on one frame only.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/PointerHelper.h"
#include "engine/input/InputState.h"
#include "engine/scene/World.h"

using namespace velmora;
using engine::MouseButton;
using engine::TouchPhase;

namespace {

constexpr float FRAME = 1.f / 60.f;

struct PointerHelperTest : ::testing::Test {
    engine::World world;
    // Bound to the world's own input, so world has to be declared, and therefore constructed,
    // first.
    engine::InputState& input = world.GetInput();
    bool Pressed(std::optional<int> id) { return PointerHelper::IsPressed(input, id); }
    bool Released(std::optional<int> id) { return PointerHelper::IsJustReleased(input, id); }
    glm::vec3 Position(int id) { return PointerHelper::GetCurrentPosition(input, id); }
};

}  // namespace

TEST_F(PointerHelperTest, AnEmptyIdIsNeitherPressedNorReleased) {
    input.InjectMouseButton(MouseButton::Left, true, {5, 5});
    input.InjectTouch(0, TouchPhase::Began, {10, 10});
    world.Tick(FRAME);
    input.InjectMouseButton(MouseButton::Left, false, {5, 5});
    input.InjectTouch(0, TouchPhase::Ended, {10, 10});
    world.Tick(FRAME);
    // Shows that both pointers really were released on this frame, so the false results below come
    // from the empty id.
    ASSERT_TRUE(Released(-1));
    ASSERT_TRUE(Released(0));
    EXPECT_FALSE(Pressed(std::nullopt));
    EXPECT_FALSE(Released(std::nullopt));
}

TEST_F(PointerHelperTest, MouseFollowsTheLeftButtonAndReleasesOnOneFrame) {
    input.InjectMouseButton(MouseButton::Right, true, {40, 50});
    world.Tick(FRAME);
    EXPECT_FALSE(Pressed(-1));  // only the left button counts
    // The position follows the mouse even though the button that went down is not the one that
    // counts as a press.
    EXPECT_EQ(Position(-1), glm::vec3(40, 50, 0));

    input.InjectMouseButton(MouseButton::Left, true, {60, 70});
    world.Tick(FRAME);
    EXPECT_TRUE(Pressed(-1));
    EXPECT_FALSE(Released(-1));
    input.InjectMouseMove({80, 90});
    world.Tick(FRAME);
    EXPECT_TRUE(Pressed(-1));
    EXPECT_EQ(Position(-1), glm::vec3(80, 90, 0));

    input.InjectMouseButton(MouseButton::Left, false, {80, 90});
    // Adds up the release over four frames: 1 + 0 + 0 + 0. A release that lingered would give more
    // than 1.
    int releasedFrames = 0;
    for (int i = 0; i < 4; ++i) {
        world.Tick(FRAME);
        EXPECT_FALSE(Pressed(-1));
        releasedFrames += Released(-1) ? 1 : 0;
    }
    EXPECT_EQ(releasedFrames, 1);
}

TEST_F(PointerHelperTest, ALiftedFingerIsStillPressedOnItsLastFrame) {
    input.InjectTouch(2, TouchPhase::Began, {100, 200});
    world.Tick(FRAME);
    input.InjectTouch(2, TouchPhase::Moved, {110, 220});
    world.Tick(FRAME);
    EXPECT_TRUE(Pressed(2));
    EXPECT_FALSE(Released(2));
    EXPECT_EQ(Position(2), glm::vec3(110, 220, 0));

    input.InjectTouch(2, TouchPhase::Ended, {120, 230});
    world.Tick(FRAME);
    EXPECT_TRUE(Released(2));
    // Unlike the mouse, a finger reports pressed and released together on this frame, so callers
    // cannot treat the two as opposites.
    EXPECT_TRUE(Pressed(2));
    EXPECT_EQ(Position(2), glm::vec3(120, 230, 0));

    world.Tick(FRAME);
    EXPECT_FALSE(Released(2));
    EXPECT_FALSE(Pressed(2));
    // The finger's entry is gone one frame later and its position reads as zero, so a drop point
    // has to be read on the release frame.
    EXPECT_EQ(Position(2), glm::vec3(0.f));
}

TEST_F(PointerHelperTest, ACancelledTouchIsNoRelease) {
    input.InjectTouch(1, TouchPhase::Began, {100, 200});
    world.Tick(FRAME);
    input.InjectTouch(1, TouchPhase::Canceled, {100, 200});
    world.Tick(FRAME);
    EXPECT_FALSE(Released(1));
    EXPECT_FALSE(Released(3));  // no such finger
    world.Tick(FRAME);
    EXPECT_FALSE(Pressed(1));
}

TEST_F(PointerHelperTest, FingerZeroAndTheMouseAreNeverConfused) {
    input.InjectMouseButton(MouseButton::Left, true, {300, 300});
    world.Tick(FRAME);
    EXPECT_TRUE(Pressed(-1));
    EXPECT_FALSE(Pressed(0));
    EXPECT_EQ(Position(0), glm::vec3(0.f));

    input.InjectMouseButton(MouseButton::Left, false, {300, 300});
    // The mouse goes up and finger 0 comes down within the same frame, and each id must see only
    // its own change.
    input.InjectTouch(0, TouchPhase::Began, {500, 600});
    world.Tick(FRAME);
    EXPECT_TRUE(Released(-1));
    EXPECT_FALSE(Released(0));
    EXPECT_TRUE(Pressed(0));
    EXPECT_FALSE(Pressed(-1));
    EXPECT_EQ(Position(0), glm::vec3(500, 600, 0));
    EXPECT_EQ(Position(-1), glm::vec3(300, 300, 0));
}
