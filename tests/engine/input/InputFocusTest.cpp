/*
 * Checks that an injected focus change waits for the next BeginFrame, and that FocusLost holds
 * only on the frame where HasFocus turns false.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace {

TEST(InputFocus, LossIsSeenOnItsOwnFrameAndLastsUntilRegained) {
    engine::InputState input;
    // With nothing injected, the input starts out focused.
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
    EXPECT_FALSE(input.FocusLost());

    input.InjectFocus(false);
    EXPECT_TRUE(input.HasFocus()) << "applied at the next frame, not at once";
    input.BeginFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_TRUE(input.FocusLost());

    input.InjectFocus(false);  // a second loss (minimised after losing focus) is not a new one
    input.BeginFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_FALSE(input.FocusLost());

    input.InjectFocus(true);
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
    EXPECT_FALSE(input.FocusLost());
}

}  // namespace
