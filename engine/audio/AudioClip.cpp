#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), samples(std::move(samples)) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
    frames = static_cast<int>(this->samples.size() / static_cast<size_t>(channels));
    this->samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames || channel < 0) return 0.f;
    return samples[static_cast<size_t>(frame) * static_cast<size_t>(channels) +
                   static_cast<size_t>(channel < channels ? channel : channels - 1)];
}

}  // namespace engine
