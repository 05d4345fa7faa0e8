#pragma once
// A stereo working buffer at 48 kHz that instruments and effects render into,
// and the finishing steps every clip goes through (reverb, fades, normalising,
// loop folding) before it becomes an engine::AudioClip.
#include <string>
#include <vector>

#include "content/audio/Reverb.h"
#include "engine/audio/AudioClip.h"

namespace velmora {

class SoundBuffer {
public:
    explicit SoundBuffer(float seconds = 0.f);

    int Frames() const { return static_cast<int>(left.size()); }
    float Seconds() const;
    // Grows (never shrinks) to hold `frames` frames.
    void Ensure(int frames);
    // Adds one frame, growing as needed; frames before 0 are ignored.
    void Add(int frame, float l, float r) {
        if (frame < 0) return;
        if (frame >= Frames()) Ensure(frame + 1);
        left[static_cast<size_t>(frame)] += l;
        right[static_cast<size_t>(frame)] += r;
    }
    // Adds a mono sample placed by `pan` (-1 left, 0 centre, 1 right; equal power).
    void AddPanned(int frame, float x, float pan) { Add(frame, x * PanLeft(pan), x * PanRight(pan)); }
    static float PanLeft(float pan);
    static float PanRight(float pan);

    // Adds `other` starting at `atSeconds`, scaled.
    void Mix(const SoundBuffer& other, float atSeconds, float gain = 1.f);

    void ApplyReverb(const ReverbSettings& settings);
    // Soft saturation (tanh-like, with the given drive); warms and evens out peaks.
    void Saturate(float drive);
    // A gentle high-pass to keep rumble and offsets out of the clip.
    void RemoveRumble(float hz = 25.f);
    // Raised-cosine fade-in and fade-out so the clip starts and ends at silence.
    void FadeEdges(float inSeconds, float outSeconds);
    // Scales so the highest absolute sample is `peak`.
    void Normalize(float peak);
    float Peak() const;
    // Loudness as heard: the RMS, in dB, of the loudest `window` seconds after a
    // high-pass at `highpassHz` (deep rumble counts for little to the ear).
    float Loudness(float window = 0.1f, float highpassHz = 150.f) const;
    // Scales to `loudnessDb` (see Loudness) and keeps peaks under `ceiling` with
    // a soft limiter (at most `maxLimitDb`, up to 6 dB, of it; beyond that the level
    // gives way).
    void Level(float loudnessDb, float ceiling = 0.95f, float maxLimitDb = 6.f);
    // Makes a seamless loop of `loopSeconds`: whatever rings past the loop end is
    // added back onto its start, as it would be heard when the loop repeats.
    void FoldLoop(float loopSeconds);
    // Drops everything after `seconds`.
    void Truncate(float seconds);

    // The samples as a clip holds them: stereo interleaved, or mono (channel average).
    std::vector<float> Interleaved(bool stereo) const;
    // The finished clip, mono or stereo.
    engine::AudioClipPtr ToClip(const std::string& name, bool stereo) const;

    std::vector<float> left, right;
};

}  // namespace velmora
