#pragma once
// The speakers, through SDL: 48 kHz stereo float. The mixer's output for each
// frame is queued on the device (SDL_QueueAudio), which plays it on its own
// thread; nothing of the game runs there.
//
// Opening uses the driver SDL_AUDIODRIVER names, or else tries SDL's drivers in
// SDL's order, leaving out those that need a sound card when the machine has
// none (ALSA would print its own failures on standard error). When nothing
// opens it falls back, with one warning, to SDL's "dummy" driver, which keeps
// real-time pacing with no sound. When not even that opens, Open logs why and
// returns null, and the game goes on silent with the null device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // Queue ahead of the device at most this much; beyond it a frame's output is
    // dropped (the device runs slower than the game's clock, or stalled).
    static constexpr int MAX_QUEUED_FRAMES = 12000;  // 250 ms
    // After running dry, this much silence goes first so the next frames have room.
    static constexpr int PRIME_FRAMES = 1600;  // 33 ms

    static std::unique_ptr<SdlAudioDevice> Open();
    // Whether the machine has a sound card (ALSA's or OSS's device nodes).
    static bool HasSoundCard();
    ~SdlAudioDevice() override;

    std::string_view Name() const override { return name; }
    void Submit(const float* interleaved, int frames) override;
    // Frames waiting in SDL's queue.
    int QueuedFrames() const;
    // The SDL driver in use ("pulseaudio", "dummy", "disk", ...).
    const std::string& Driver() const { return driver; }

private:
    SdlAudioDevice(uint32_t deviceId, std::string driver);
    uint32_t deviceId;
    std::string driver;
    std::string name;
};

}  // namespace engine
