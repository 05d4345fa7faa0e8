/*
 * Holds samples given up front or made by a loader on first access. Both routes go through the
 * same clean-up, which trims and sanitises the data and sets the frame count. Accessors that
 * depend on the samples load first, and the loading members are mutable because clips are shared
 * as const.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

void CheckFormat(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> data, int sampleRate)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate) {
    // Must precede Adopt, which divides by the channel count.
    CheckFormat(channels, sampleRate);
    Adopt(std::move(data));
}

AudioClip::AudioClip(std::string name, int channels, Loader load, int sampleRate)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), loader(std::move(load)) {
    CheckFormat(channels, sampleRate);
    // An empty loader would mark the clip as already loaded; this one yields a silent clip of 0
    // frames through the normal path.
    if (!loader) loader = [] { return std::vector<float>(); };
}

void AudioClip::Adopt(std::vector<float> data) const {
    samples = std::move(data);
    // Seven stereo values make 3 frames, and the resize below cuts the list to 6.
    frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // One bad sample would poison the whole mix: NaN and infinity become silence.
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.f;
}

void AudioClip::Load() const {
    if (!loader) return;
    Loader load = std::move(loader);
    // Cleared before the loader runs, so a loader that reads its own clip finds it empty instead
    // of recursing.
    loader = nullptr;
    Adopt(load());
}

int AudioClip::Frames() const {
    // The count is 0 until the samples exist, so loading comes first.
    Load();
    return frames;
}

const std::vector<float>& AudioClip::Samples() const {
    Load();
    return samples;
}

float AudioClip::Sample(int frame, int channel) const {
    Load();
    if (frame < 0 || frame >= frames || channel < 0) return 0.f;
    // A channel past the last reads the last one, so a mono clip answers for the right side too.
    // Stereo frame 3, channel 1 is index 3 x 2 + 1 = 7.
    return samples[static_cast<size_t>(frame) * static_cast<size_t>(channels) +
                   static_cast<size_t>(channel < channels ? channel : channels - 1)];
}

}  // namespace engine
