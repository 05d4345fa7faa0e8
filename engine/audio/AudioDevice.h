#pragma once
// Where the mixed sound goes: 48 kHz interleaved stereo float, handed over on the
// main thread once per frame. The window backend installs a real device; the
// default is the null device, which takes everything and plays nothing, so play
// positions advance exactly as they would with speakers.
#include <cstdint>
#include <string_view>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A short name for the log ("null", "SDL dummy", ...).
    virtual std::string_view Name() const = 0;
    // Takes `frames` frames (2 * frames floats) of mixed output; `interleaved` is
    // null for a device that wants no samples.
    virtual void Submit(const float* interleaved, int frames) = 0;
    // False when the device throws what it is given away: the mixer then only
    // keeps time and makes no samples.
    virtual bool WantsSamples() const { return true; }
};

class NullAudioDevice final : public AudioDevice {
public:
    std::string_view Name() const override { return "null"; }
    bool WantsSamples() const override { return false; }
    void Submit(const float*, int frames) override {
        consumed += frames > 0 ? static_cast<uint64_t>(frames) : 0;
    }
    // Frames taken so far.
    uint64_t FramesConsumed() const { return consumed; }

private:
    uint64_t consumed = 0;
};

}  // namespace engine
