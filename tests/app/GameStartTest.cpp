// The start the desktop and the page share, through a host of the test's
// own: what the player asked reaches the backend's settings, a counted run
// stops after its frames and says so, and a backend that cannot open stops the
// start before the game boots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"

namespace velmora {
namespace {

// Runs GameStart against a scripted host and a headless backend, then compares what each was
// handed or asked to do with what the options called for. TestHost keeps the settings, messages
// and errors it is given, and its OpenBackend returns a CountingBackend that adds to the host's
// own Presented. The count therefore stays readable after the backend has been handed over.
// Clearing BackendOpens before Open() turns the same host into one whose backend fails.
class CountingBackend final : public engine::HeadlessBackend {
public:
    explicit CountingBackend(int& presented) : presented(presented) {}
    void Present(engine::World& world) override {
        HeadlessBackend::Present(world);
        ++presented;
    }

private:
    // Refers to the host's counter, so the host must outlive the backend; the tests declare the
    // host before the GameStart for that reason.
    int& presented;
};

class TestHost final : public StartHost {
public:
    bool BackendOpens = true;
    engine::SdlBackendSettings Settings;  // what the backend was opened with
    // Borrowed: OpenStore gives the ownership away and keeps this address only to compare with the
    // store the app uses.
    engine::KeyValueStore* Store = nullptr;
    int Presented = 0;
    int Drives = 0;
    std::vector<std::string> Told;
    std::string CannotOpenError;
    bool PlatformMade = false;

    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        auto store = std::make_unique<engine::MemoryStore>();
        Store = store.get();
        return store;
    }
    std::unique_ptr<engine::Backend> OpenBackend(engine::World&, engine::SdlBackendSettings settings,
                                                 std::string& error) override {
        // Kept before the failure branch, so a test can read the settings even when the backend
        // refuses to open.
        Settings = settings;
        if (!BackendOpens) {
            error = "no WebGL 2";
            return nullptr;
        }
        return std::make_unique<CountingBackend>(Presented);
    }
    std::unique_ptr<engine::Platform> MakePlatform() override {
        PlatformMade = true;
        return std::make_unique<engine::Platform>();
    }
    std::unique_ptr<engine::AudioDevice> OpenAudio() override { return nullptr; }
    void Drive(std::function<bool()> frame) override {
        ++Drives;
        // There is no frame limit here: the loop ends only when the callback returns false, so a
        // run that never stops hangs the test.
        while (frame()) {
        }
    }
    void CannotOpen(const std::string& error) override { CannotOpenError = error; }
    void Tell(std::string_view moment) override { Told.emplace_back(moment); }
};

TEST(GameStart, ACountedRunBootsOnTheHostsStoreRunsItsFramesAndStops) {
    TestHost host;
    GameStart start(StartOptions{.Seed = 4, .Frames = 30, .FixedFrames = true, .MaxFrameTime = 0.05f}, host);
    ASSERT_TRUE(start.Open());
    EXPECT_TRUE(start.Booted());
    EXPECT_EQ(&start.App().Store(), host.Store);
    EXPECT_TRUE(host.PlatformMade);
    EXPECT_FLOAT_EQ(host.Settings.FixedFrameTime, start.App().Settings().FrameTime);
    EXPECT_FLOAT_EQ(host.Settings.MaxFrameTime, 0.05f);

    start.Run();
    EXPECT_EQ(host.Drives, 1);
    EXPECT_EQ(host.Presented, 30);
    EXPECT_EQ(host.Told, (std::vector<std::string>{"running", "stopped"}));
    // One call past the count must return false and present nothing, which is why Presented is
    // still 30 afterwards.
    EXPECT_FALSE(start.Frame());  // the frames asked for have run
    EXPECT_EQ(host.Presented, 30);
}

TEST(GameStart, TheWindowsFrameRulesStandUnlessThePlayerAskedOtherwise) {
    struct Case {
        const char* what;
        StartOptions options;
        float fixedFrameTime, maxFrameTime;
    };
    // The default settings supply the expected cap, so the table follows a change of that default
    // as long as it stays between the 0.1 and 2 asked for below.
    const engine::SdlBackendSettings window;
    const Case cases[] = {
        {"nothing asked", {}, 0.f, window.MaxFrameTime},
        {"a lower cap", {.MaxFrameTime = 0.1f}, 0.f, 0.1f},
        {"a cap above the window's is not taken", {.MaxFrameTime = 2.f}, 0.f, window.MaxFrameTime},
        {"fixed frames", {.FixedFrames = true}, 1.f / 60.f, window.MaxFrameTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        host.BackendOpens = false;  // the settings are all this case looks at
        GameStart start(c.options, host);
        EXPECT_FALSE(start.Open());
        EXPECT_FLOAT_EQ(host.Settings.FixedFrameTime, c.fixedFrameTime);
        EXPECT_FLOAT_EQ(host.Settings.MaxFrameTime, c.maxFrameTime);
    }
}

TEST(GameStart, ABackendThatCannotOpenStopsTheStartBeforeTheGameBoots) {
    TestHost host;
    host.BackendOpens = false;
    GameStart start(StartOptions{}, host);
    EXPECT_FALSE(start.Open());
    EXPECT_FALSE(start.Booted());
    EXPECT_FALSE(host.PlatformMade);
    EXPECT_EQ(host.CannotOpenError, "no WebGL 2");
    EXPECT_EQ(host.Told, std::vector<std::string>{"failed"});
}

TEST(GameStart, AnUncountedRunGoesOnUntilThePlatformQuits) {
    TestHost host;
    GameStart start(StartOptions{}, host);
    ASSERT_TRUE(start.Open());
    int frames = 0;
    start.Run([&] {
        // Quit comes before Frame() within the same call: calls 1 to 49 each present, and call 50
        // returns false without presenting.
        if (++frames == 50) start.App().World().GetPlatform().Quit();
        return start.Frame();
    });
    EXPECT_EQ(host.Presented, 49);  // the quit is seen before the 50th frame runs
    // Unlike a counted run that reaches its end, a platform quit adds no "stopped".
    EXPECT_EQ(host.Told, std::vector<std::string>{"running"});
}

}  // namespace
}  // namespace velmora
