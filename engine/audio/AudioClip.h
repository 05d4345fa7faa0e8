#pragma once
// A sound in memory: float PCM, mono or stereo (interleaved), at its sample rate
// (48 kHz for everything the game makes). Clips are immutable once made and
// shared by pointer, so a voice keeps its clip alive while it plays.
//
// A clip can also be made on first use: it is given a loader instead of samples,
// and the loader runs (once, on the main thread) the first time anything asks for
// the samples or the length. Synthesised sounds use this, so a scene holding
// every clip costs nothing until a sound actually plays.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;
    using Loader = std::function<std::vector<float>()>;  // interleaved samples

    // `samples` holds frames * channels values; channels is 1 or 2 (anything else
    // throws std::invalid_argument). A trailing partial frame is dropped; NaN and
    // infinite samples are stored as 0.
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = SAMPLE_RATE);
    // A clip whose samples `load` makes when first needed (same rules as above).
    AudioClip(std::string name, int channels, Loader load, int sampleRate = SAMPLE_RATE);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    bool IsLoaded() const { return !loader; }
    // Runs the loader now if it has not run yet.
    void Load() const;
    int Frames() const;
    // Length in seconds.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
    // Interleaved samples.
    const std::vector<float>& Samples() const;
    // One sample; 0 outside the clip.
    float Sample(int frame, int channel) const;

private:
    void Adopt(std::vector<float> data) const;

    std::string name;
    int channels;
    int sampleRate;
    mutable Loader loader;
    mutable int frames = 0;
    mutable std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
