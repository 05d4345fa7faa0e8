#pragma once
// The audio of one world: the mixer, the voices of every playing source, and the
// device the mixed output goes to.
//
// Timing is deterministic: once per frame, Update renders exactly the frame's
// real (unscaled) duration in samples and hands it to the device, so play
// positions advance with the world's real time whether or not there are speakers
// (headless runs use the null device). Everything happens on the main thread; the
// device buffers what it is given.
//
// A voice is one clip playing for a source: the source's main clip (Play) or a
// one-shot. Its gain is volume * source volume * group gain, ramped across a few
// samples when it changes so that fades never click; pitch resamples with linear
// interpolation; the sum goes through a soft limiter that keeps it inside [-1, 1].
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioSource;
class Time;

class AudioSystem {
public:
    static constexpr int OUTPUT_RATE = 48000;
    static constexpr int OUTPUT_CHANNELS = 2;
    // Beyond this many voices the oldest one-shot makes room.
    static constexpr int MAX_VOICES = 64;

    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& GetMixer() { return mixer; }
    const AudioMixer& GetMixer() const { return mixer; }
    AudioDevice& GetDevice() { return *device; }
    // Installs the device the output goes to; null installs the null device.
    void SetDevice(std::unique_ptr<AudioDevice> replacement);

    // Once per world frame: advances the mixer's fades and renders the frame's
    // unscaled time to the device. A second call in the same frame does nothing.
    void Update(const Time& time);
    // Renders `seconds` of output to the device now (fractions of a sample carry over).
    // A device that takes no samples (the null one) gets none made: the voices
    // only move on, exactly as far and ending exactly when a mix would end them.
    void Advance(float seconds);
    // Renders `frames` frames of interleaved stereo into `out` and advances every voice.
    void Mix(float* out, int frames);

    int VoiceCount() const { return static_cast<int>(voices.size()); }
    // Output frames rendered so far.
    uint64_t FramesMixed() const { return framesMixed; }
    // The time scale that sources following it use (taken from the world each frame).
    void SetTimeScale(float scale) { timeScale = scale < 0.f ? 0.f : scale; }

private:
    friend class AudioSource;
    struct Voice {
        uint32_t id = 0;
        Handle<AudioSource> source;
        AudioClipPtr clip;
        double position = 0.0;    // in clip frames
        int64_t delayFrames = 0;  // output frames before it starts
        float volumeScale = 1.f;  // the one-shot's scale (1 for the main clip)
        float gain = -1.f;        // gain reached at the end of the last render; <0 = not yet
        int releaseFrames = -1;   // >= 0: fading out after Stop, this many frames left
        // While fading out the voice no longer reads its source (which may be
        // inactive or gone by then): it keeps the level, speed and loop it had.
        float heldGain = 0.f;
        double heldStep = 1.0;
        bool heldLoop = false;
        bool main = false;
        bool paused = false;
    };

    // Used by AudioSource.
    uint32_t StartVoice(const AudioSource& source, AudioClipPtr clip, float volumeScale, bool main,
                        double startSeconds, double delaySeconds);
    Voice* FindVoice(uint32_t id);
    const Voice* FindVoice(uint32_t id) const;
    // Stops with a short fade-out (no click); the voice no longer counts as playing.
    void ReleaseVoice(uint32_t id);
    // The gain and clip-frame step the source gives the voice now.
    void Targets(const Voice& voice, const AudioSource& source, float& gain, double& step, bool& loop) const;
    // Fades out every voice of the source (the fade carries on after the source goes).
    void ReleaseVoicesOf(const AudioSource& source);
    void SetPausedOf(const AudioSource& source, bool paused);
    // A one-shot of the source that is sounding (not paused, not fading out).
    bool HasOneShotsOf(const AudioSource& source) const;

    // Adds one voice into `out` (without samples: only moves it on); false once it has finished.
    template <bool WithSamples>
    bool RenderVoice(Voice& voice, float* out, int frames);
    // Adds the voice's frames from `i` on at a steady gain while both samples it
    // reads lie inside the clip; returns where it stopped (-1: the clip ended).
    static int SteadyRun(Voice& voice, float* out, int i, int frames, float gain, double step, bool loop);
    // Moves every voice on by `frames` as Mix would, without making a sample.
    void AdvanceVoices(int frames);

    AudioMixer mixer;
    std::unique_ptr<AudioDevice> device;
    std::vector<Voice> voices;
    std::vector<float> scratch;
    uint32_t nextVoiceId = 1;
    uint64_t framesMixed = 0;
    uint64_t lastFrame = 0;
    bool updatedOnce = false;
    double pendingFrames = 0.0;
    float timeScale = 1.f;
};

}  // namespace engine
