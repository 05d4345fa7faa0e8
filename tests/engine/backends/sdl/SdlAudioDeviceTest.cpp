#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

// Sets an environment variable for the length of a test.
struct ScopedEnv {
    std::string name;
    ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() { unsetenv(name.c_str()); }
};

}  // namespace

// SDL's disk driver writes what the device plays to a file: the mixed output of a
// world must arrive there, sample for sample.
TEST(SdlAudioDeviceTest, MixedOutputReachesTheDevice) {
    auto file =
        std::filesystem::temp_directory_path() / ("velmora-audio-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        ScopedEnv pace("SDL_DISKAUDIODELAY", "1");
        std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
        ASSERT_TRUE(device);
        ASSERT_EQ(device->Driver(), "disk") << "SDL has no disk driver here";

        World world;
        world.GetAudio().SetDevice(std::move(device));
        world.CreateGameObject("camera")->AddComponent<AudioListener>();
        std::vector<float> tone(4800);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i + 1));
        auto* source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
        source->PlayOneShot(std::make_shared<AudioClip>("tone", 1, tone));
        for (int i = 0; i < 8; ++i)
            world.Tick(1.f / 60.f);  // 6400 frames, the tone and some silence

        auto& sdl = dynamic_cast<SdlAudioDevice&>(world.GetAudio().GetDevice());
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sdl.QueuedFrames() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(sdl.QueuedFrames(), 0);
        world.GetAudio().SetDevice(nullptr);  // closes the device, flushing the file
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> raw;
    float sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        raw.push_back(sample);
    std::filesystem::remove(file);

    // Stereo float: find the tone's first sample after the priming silence.
    size_t first = 0;
    while (first + 1 < raw.size() && raw[first] == 0.f)
        ++first;
    ASSERT_GE(raw.size(), first + 2 * 4800) << "the device got too little";
    first &= ~size_t{1};
    for (size_t i = 0; i < 4800; i += 97) {
        float expected = 0.5f * std::sin(0.05f * static_cast<float>(i + 1));
        ASSERT_NEAR(raw[first + 2 * i], expected, 1e-4f) << i;
        ASSERT_NEAR(raw[first + 2 * i + 1], expected, 1e-4f) << i;
    }
}

// A driver that cannot start falls back to SDL's dummy driver, which keeps time
// with no sound, and says so.
TEST(SdlAudioDeviceTest, UnusableDriverFallsBackToDummy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Driver(), "dummy");
    bool warned = false;
    for (const std::string& line : log.Lines())
        warned = warned || line.find("using SDL's dummy driver") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(log.Contains("Audio: playing through SDL's dummy driver"));
    std::vector<float> silence(2 * 800, 0.f);
    device->Submit(silence.data(), 800);
    EXPECT_GT(device->QueuedFrames(), 0);
}

// Without a sound card (as on a server or in a container) the card drivers are
// never tried: the device falls back to the dummy driver with one warning of
// ours, and nothing else lands on standard error.
TEST(SdlAudioDeviceTest, WithoutASoundCardItFallsBackQuietly) {
    if (SdlAudioDevice::HasSoundCard()) GTEST_SKIP() << "this machine has a sound card";
    unsetenv("SDL_AUDIODRIVER");
    ScopedEnv noServer("PULSE_SERVER", "unix:/nonexistent/velmora-test");  // no sound server either
    char path[] = "/tmp/velmora-stderr-XXXXXX";
    int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    fflush(stderr);
    int saved = dup(2);
    dup2(capture, 2);
    std::unique_ptr<SdlAudioDevice> device;
    LogCapture log;
    device = SdlAudioDevice::Open();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(path);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    close(capture);
    std::remove(path);

    ASSERT_TRUE(device);
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_EQ(printed, "");
    int warnings = 0;
    for (const std::string& line : log.Lines())
        warnings += line.rfind("Audio: the sound device did not open", 0) == 0;
    EXPECT_EQ(warnings, 1);
}
