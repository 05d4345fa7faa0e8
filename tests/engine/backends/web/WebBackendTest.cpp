// The web backend's rules against a fake page: a hidden page loses the
// player's attention and its sound and does not count the time away; frames
// keep the world's frame cap and the longest step a frame may take; a game
// that stops stops the page's frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/web/WebBackend.h"
#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "tests/engine/backends/web/FakePage.h"

namespace {

using engine::testing::FakePage;

// Runs the page's frames with a frame of the test's own: each takes the
// backend's next frame time, as RunFrame does, and keeps it.
struct PacedPage {
    explicit PacedPage(engine::SdlBackendSettings settings = {}) : backend(page, settings) {
        world.SetVSyncCount(0);
        backend.Listen(world);
        backend.Run(world, [this] {
            deltas.push_back(backend.NextFrameDelta(world));
            world.Tick(deltas.back());
            return keepRunning;
        });
    }
    FakePage page;
    engine::World world;
    engine::WebBackend backend;
    std::vector<float> deltas;
    bool keepRunning = true;
};

TEST(WebBackend, AHiddenPageLosesFocusAndSoundAndItsTimeAwayIsNotGameTime) {
    engine::LogCapture log;
    PacedPage paced;
    engine::InputState& input = paced.world.GetInput();
    paced.page.AnimationFrames(3, 1000.0 / 60);
    ASSERT_TRUE(input.HasFocus());

    paced.backend.OnPageVisible(paced.world, false);
    paced.backend.OnPageVisible(paced.world, false);  // pagehide after visibilitychange: one change
    input.BeginFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_TRUE(input.FocusLost());
    EXPECT_EQ(paced.page.SoundSuspended, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("Page: hidden; sound off"));

    // Half a minute in another tab, then back: the first frame is one frame
    // long, not the time away (nor the cap on a stalled frame).
    paced.page.Now += 30000.0;
    const double gameTimeBefore = paced.world.GetTime().GameTime();
    paced.backend.OnPageVisible(paced.world, true);
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
    EXPECT_EQ(paced.page.SoundSuspended, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("Page: visible again"));
    paced.page.AnimationFrames(1, 1000.0 / 60);
    EXPECT_FLOAT_EQ(paced.deltas.back(), 1.f / 60.f);
    EXPECT_NEAR(paced.world.GetTime().GameTime() - gameTimeBefore, 1.0 / 60.0, 1e-6);
}

TEST(WebBackend, APageHiddenWhenTheGameStartsStartsWithoutThePlayer) {
    FakePage page;
    page.IsHidden = true;
    engine::World world;
    engine::WebBackend backend(page);
    backend.Listen(world);
    world.GetInput().BeginFrame();
    EXPECT_EQ(page.Listener, &backend);
    EXPECT_FALSE(world.GetInput().HasFocus());
    EXPECT_EQ(page.SoundSuspended, std::vector<bool>{true});
}

TEST(WebBackend, HeldUprightTheGameWaitsButTheSoundStays) {
    engine::LogCapture log;
    PacedPage paced;
    paced.backend.OnPageUpright(paced.world, true);
    paced.world.GetInput().BeginFrame();
    EXPECT_FALSE(paced.world.GetInput().HasFocus());
    EXPECT_TRUE(paced.page.SoundSuspended.empty());
    EXPECT_TRUE(log.Contains("Page: held upright; the game waits"));
    // Hidden and shown again while still upright: the game still waits for the turn.
    paced.backend.OnPageVisible(paced.world, false);
    paced.backend.OnPageVisible(paced.world, true);
    paced.world.GetInput().BeginFrame();
    EXPECT_FALSE(paced.world.GetInput().HasFocus());
    paced.backend.OnPageUpright(paced.world, false);
    paced.world.GetInput().BeginFrame();
    EXPECT_TRUE(paced.world.GetInput().HasFocus());
}

TEST(WebBackend, AnimationFramesRunAsTheWorldsFrameCapAllows) {
    struct Case {
        const char* what;
        int targetFrameRate;
        int vSyncCount;
        double displayHz;
        int framesRun;  // of 60 animation frames
    };
    const Case cases[] = {
        {"60 on a 60 Hz display", 60, 0, 60, 60},
        {"30 on a 60 Hz display", 30, 0, 60, 30},
        {"60 on a 120 Hz display", 60, 0, 120, 30},
        {"60 on a 144 Hz display: every third", 60, 0, 144, 20},
        {"no cap", 0, 0, 120, 60},
        {"vsync: every display frame", 30, 1, 120, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PacedPage paced;
        paced.world.SetTargetFrameRate(c.targetFrameRate);
        paced.world.SetVSyncCount(c.vSyncCount);
        paced.page.AnimationFrames(60, 1000.0 / c.displayHz);
        EXPECT_EQ(static_cast<int>(paced.deltas.size()), c.framesRun);
    }
}

TEST(WebBackend, AFrameTakesTheTimeSinceTheLastUpToTheCap) {
    struct Case {
        const char* what;
        float maxFrameTime;
        float fixedFrameTime;
        double stallMs;
        float delta;
    };
    const Case cases[] = {
        {"a short stall counts whole", 0.25f, 0.f, 100.0, 0.1f},
        {"a long stall counts as the cap", 0.25f, 0.f, 2000.0, 0.25f},
        {"the page's lower cap", 0.05f, 0.f, 2000.0, 0.05f},
        {"fixed frames ignore the clock", 0.25f, 1.f / 60.f, 2000.0, 1.f / 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SdlBackendSettings settings;
        settings.MaxFrameTime = c.maxFrameTime;
        settings.FixedFrameTime = c.fixedFrameTime;
        PacedPage paced(settings);
        paced.page.AnimationFrames(2, 1000.0 / 60);
        paced.page.AnimationFrames(1, c.stallMs);
        ASSERT_EQ(paced.deltas.size(), 3u);
        EXPECT_FLOAT_EQ(paced.deltas[0], 1.f / 60.f);  // the first frame has no frame before it
        EXPECT_NEAR(paced.deltas[2], c.delta, 1e-5f);
    }
}

TEST(WebBackend, AGameThatStopsStopsThePagesFrames) {
    engine::LogCapture log;
    PacedPage paced;
    paced.page.AnimationFrames(5, 1000.0 / 60);
    paced.keepRunning = false;
    paced.page.AnimationFrames(5, 1000.0 / 60);
    EXPECT_EQ(paced.deltas.size(), 6u);
    EXPECT_FALSE(paced.page.FramesRunning());
    EXPECT_EQ(paced.page.FramesStopped, 1);
    EXPECT_TRUE(log.Contains("Page: the game stopped"));
}

}  // namespace
