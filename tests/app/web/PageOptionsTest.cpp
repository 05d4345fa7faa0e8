// The page's address as its command line: each option as the page's test and
// players type it, and what a mistyped value leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/web/PageOptions.h"
#include "tests/engine/backends/web/FakePage.h"

namespace velmora {
namespace {

// Each row's address goes into a fresh FakePage, and ReadPageOptions must turn it into the values
// listed after it. The first row, with no options at all, fixes the defaults.
TEST(PageOptions, TheAddressChoosesTheRun) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> address;
        uint64_t seed;
        bool bench;
        long frames;
        bool fixedFrames;
        float maxFrameTime;
    };
    // Frames stay at -1 when the address does not name them. Zero or a value that is no number
    // comes out as 1, and naming frames at all turns fixed frames on. In the bench row the address
    // says seed 9 but the run gets 3, so bench wins over seed.
    const Case cases[] = {
        {"index.html", {}, 1, false, -1, false, 0.f},
        {"?seed=42", {{"seed", "42"}}, 42, false, -1, false, 0.f},
        {"?bench plays its own seed on fixed frames", {{"bench", ""}, {"seed", "9"}}, 3, true, -1, true, 0.f},
        {"?frames=120", {{"frames", "120"}}, 1, false, 120, true, 0.f},
        {"?frames=0 runs one frame", {{"frames", "0"}}, 1, false, 1, true, 0.f},
        {"?frames=abc runs one frame", {{"frames", "abc"}}, 1, false, 1, true, 0.f},
        {"?max-frame=0.05", {{"max-frame", "0.05"}}, 1, false, -1, false, 0.05f},
        {"?max-frame=-1 is ignored", {{"max-frame", "-1"}}, 1, false, -1, false, 0.f},
        {"?max-frame=nan is ignored", {{"max-frame", "nan"}}, 1, false, -1, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::FakePage page;
        page.Address = c.address;
        PageOptions options = ReadPageOptions(page);
        EXPECT_EQ(options.Start.Seed, c.seed);
        EXPECT_EQ(options.Bench, c.bench);
        EXPECT_EQ(options.Start.Frames, c.frames);
        EXPECT_EQ(options.Start.FixedFrames, c.fixedFrames);
        EXPECT_FLOAT_EQ(options.Start.MaxFrameTime, c.maxFrameTime);
        EXPECT_FALSE(options.Start.DevelopmentKeys);  // a phone has no keyboard
    }
}

// The key alone asks for a tour and its value names the last moment, empty when none is named.
// Each assignment to Address replaces the whole map, so the last read sees tour=hud without the
// seed.
TEST(PageOptions, TheTourTakesItsSeedAndItsLastMoment) {
    engine::testing::FakePage page;
    EXPECT_FALSE(ReadPageOptions(page).Tour);
    page.Address = {{"tour", ""}, {"seed", "4"}};
    PageOptions whole = ReadPageOptions(page);
    EXPECT_TRUE(whole.Tour);
    EXPECT_EQ(whole.TourUpTo, "");
    EXPECT_EQ(whole.Start.Seed, 4u);
    page.Address = {{"tour", "hud"}};
    EXPECT_EQ(ReadPageOptions(page).TourUpTo, "hud");
}

}  // namespace
}  // namespace velmora
