// A phone's page holds the player while it is shown and held in landscape:
// hiding the tab and turning the phone upright each lose focus, and focus
// comes back only once both are undone.
#include <gtest/gtest.h>

#include "engine/backends/PageAttention.h"

namespace {

TEST(PageAttention, HiddenOrUprightLosesFocusAndOnlyBothUndoneRegainIt) {
    engine::InputState input;
    engine::PageAttention page;
    struct Step {
        const char* what;
        bool upright;  // else a change of visibility
        bool value;
        bool changed;
        bool focused;
        bool lost;  // the loss seen this frame
    };
    const Step steps[] = {
        {"turned upright", true, true, true, false, true},
        {"upright again", true, true, false, false, false},
        {"hidden while upright", false, false, false, false, false},
        {"turned back while hidden", true, false, false, false, false},
        {"shown again in landscape", false, true, true, true, false},
        {"hidden", false, false, true, false, true},
        {"shown", false, true, true, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        bool changed = step.upright ? page.SetUpright(input, step.value) : page.SetVisible(input, step.value);
        input.BeginFrame();
        EXPECT_EQ(changed, step.changed);
        EXPECT_EQ(input.HasFocus(), step.focused);
        EXPECT_EQ(input.FocusLost(), step.lost);
        EXPECT_EQ(page.HasPlayer(), step.focused);
    }
}

}  // namespace
