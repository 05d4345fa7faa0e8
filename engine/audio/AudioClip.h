#pragma once
// A sound in memory: float PCM, mono or stereo (interleaved), at its sample rate
// (48 kHz for everything the game makes). Clips are immutable once built and
// shared by pointer, so a voice keeps its clip alive while it plays.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;

    // `samples` holds frames * channels values; channels is 1 or 2 (anything else
    // throws std::invalid_argument). A trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = SAMPLE_RATE);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    int Frames() const { return frames; }
    // Length in seconds.
    float Length() const { return static_cast<float>(frames) / static_cast<float>(sampleRate); }
    // Interleaved samples.
    const std::vector<float>& Samples() const { return samples; }
    // One sample; 0 outside the clip.
    float Sample(int frame, int channel) const;

private:
    std::string name;
    int channels;
    int sampleRate;
    int frames;
    std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
