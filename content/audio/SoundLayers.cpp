// Synthesis is arithmetic in tight loops: optimised even in debug builds, or the
// debug and sanitizer test runs would spend most of their time making sounds.
#pragma GCC optimize("O2")

#include "content/audio/SoundLayers.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"

namespace velmora {
namespace {

using namespace dsp;

// Rounds to the nearest frame, so a very short positive length can still give 0 frames; the layer
// methods return early in that case.
int ToFrame(float seconds) {
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}
// Gives the per-sample multiplier that brings a level down to 0.001 (-60 dB) after t60 seconds,
// since exp(-6.9078) is about 0.001. Zero or a negative t60 means no decay at all.
float DecayFactor(float t60) {
    return t60 > 0.f ? std::exp(-6.9078f / (t60 * SAMPLE_RATE)) : 1.f;
}

// Cubic ease 0 -> 1 (the raised cosine's shape without a cosine per sample).
float Smooth(float t) {
    return t <= 0.f ? 0.f : (t >= 1.f ? 1.f : t * t * (3.f - 2.f * t));
}

// Smooth attack and release around an exponential decay, evaluated incrementally.
struct LayerEnvelope {
    float attack, release, length, factor, level = 1.f;
    // The attack floor keeps Next from dividing by zero. Release is capped at half the length, so
    // the fade-out never begins before the midpoint: a 0.1 s sound asking for 0.3 s of release
    // gets 0.05 s.
    LayerEnvelope(float attack, float decay, float release, float length)
        : attack(std::max(attack, 0.0005f)),
          release(std::clamp(release, 0.002f, length * 0.5f)),
          length(length),
          factor(DecayFactor(decay)) {}
    // Call exactly once per frame, in order: t comes from the caller, but level advances by one
    // sample on each call, so skipped or repeated calls would detach the decay from the time.
    float Next(float t) {
        float a = t < attack ? Smooth(t / attack) : 1.f;
        float r = t > length - release ? Smooth((length - t) / release) : 1.f;
        float e = a * r * level;
        level *= factor;
        return e;
    }
};

float Wave(WaveEnum wave, float phase, float dt) {
    switch (wave) {
        case WaveEnum::Sine:
            return Sine(phase);
        case WaveEnum::Triangle:
            return Triangle(phase);
        case WaveEnum::Saw:
            return Saw(phase, dt);
        case WaveEnum::Square:
            return Square(phase, dt);
    }
    return 0.f;
}

}  // namespace

void SoundLayers::Tone(SoundBuffer& out, const ToneLayer& l) {
    const int start = ToFrame(l.Start), frames = ToFrame(l.Length);
    if (frames <= 0) return;
    if (start < 0) return;  // notes never start before the buffer
    // Ensure must come before the channel pointers are taken, because growing the buffer could
    // move its samples.
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    LayerEnvelope env(l.Attack, l.Decay, l.Release, l.Length);
    const float glide = l.GlideTime > 0.f ? std::min(l.GlideTime, l.Length) : l.Length;
    // Equal ratios per frame make the glide even in pitch rather than in hertz. Going from 440 to
    // 880 over 1000 frames multiplies by 2^(1/1000), about 1.0007, each time. From must be
    // non-zero and have the same sign as To.
    const float ratio = std::pow(l.To / l.From, 1.f / std::max(1.f, glide * SAMPLE_RATE));
    const float gl = SoundBuffer::PanLeft(l.Pan) * l.Gain, gr = SoundBuffer::PanRight(l.Pan) * l.Gain;
    Svf filter;
    float hz = l.From, phase = 0.f, vib = 0.f;
    const int glideFrames = ToFrame(glide);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) * INV_SAMPLE_RATE;
        // Vibrato is a fraction of the current pitch: 0.01 at 440 Hz swings by 4.4 Hz either way.
        // It is applied to a copy, so the glide in hz stays unaffected.
        float f = hz * (1.f + l.Vibrato * Sine(vib));
        if (i < glideFrames) hz *= ratio;
        vib += l.VibratoRate * INV_SAMPLE_RATE;
        float dt = f * INV_SAMPLE_RATE;
        float x = Wave(l.Wave, phase, dt);
        if (l.Tone > 0.f) {
            // The cutoff follows the pitch as a multiple of it and is refreshed every 32 frames to
            // save work. Frame 0 qualifies, so the filter is set before its first use.
            if ((i & 31) == 0) filter.Set(f * l.Tone, 0.7f);
            x = filter.Lowpass(x);
        }
        phase = Wrap(phase + dt);
        float e = env.Next(t);
        // Samples are added, not assigned, so overlapping layers mix in the same buffer.
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

void SoundLayers::Noise(SoundBuffer& out, const NoiseLayer& l) {
    const int start = ToFrame(l.Start), frames = ToFrame(l.Length);
    if (frames <= 0) return;
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    LayerEnvelope env(l.Attack, l.Decay, l.Release, l.Length);
    // The same seed repeats the same noise. The dsp:: prefix is needed because plain Noise means
    // this method here.
    dsp::Noise rng(l.Seed * 2246822519u + 7u);
    const float ratio = std::pow(l.To / l.From, 1.f / static_cast<float>(frames));
    Svf filter(l.From, l.Q);
    float cutoff = l.From, flutter = 0.f;
    // Band-pass output has unit peak gain at the centre; boost narrow bands a little.
    const float norm = l.Filter == FilterEnum::Bandpass ? std::sqrt(std::max(l.Q, 0.5f)) : 1.f;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) * INV_SAMPLE_RATE;
        if ((i & 15) == 0) filter.Set(cutoff, l.Q);
        cutoff *= ratio;
        // One Process call per frame advances the filter; the selection below just reads one of
        // its outputs.
        filter.Process(rng.White());
        float x = l.Filter == FilterEnum::Lowpass    ? filter.low
                  : l.Filter == FilterEnum::Highpass ? filter.high
                                                     : filter.band * norm;
        if (l.FlutterDepth > 0.f) {
            // Flutter only lowers the gain: a depth of 0.4 moves it between 0.6 and 1.
            x *= 1.f - l.FlutterDepth * (0.5f + 0.5f * Sine(flutter));
            // The flutter rate itself drifts between 0.55 and 1.15 times its nominal value, so the
            // beating sounds less mechanical.
            flutter += l.Flutter * (0.85f + 0.3f * Sine(t * 1.7f)) * INV_SAMPLE_RATE;
        }
        float pan = l.PanFrom + (l.PanTo - l.PanFrom) * (static_cast<float>(i) / static_cast<float>(frames));
        float e = env.Next(t) * l.Gain;
        // Cheap equal-power pan: sin/cos from the sine table.
        float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.125f;
        // Phase is in cycles, so adding 0.25 turns sine into cosine. Centre pan gives an angle of
        // 0.125 and about 0.707 on both sides; full left gives 1 and 0.
        L[i] += x * e * Sine(angle + 0.25f);
        R[i] += x * e * Sine(angle);
    }
}

void SoundLayers::Fm(SoundBuffer& out, const FmLayer& l) {
    const int start = ToFrame(l.Start), frames = ToFrame(l.Length);
    if (frames <= 0) return;
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    LayerEnvelope env(l.Attack, l.Decay, l.Release, l.Length);
    const float gl = SoundBuffer::PanLeft(l.Pan) * l.Gain, gr = SoundBuffer::PanRight(l.Pan) * l.Gain;
    const float dc = l.Hz * INV_SAMPLE_RATE, dm = l.Hz * l.Ratio * INV_SAMPLE_RATE;
    const float indexFactor = DecayFactor(l.IndexDecay);
    float pc = 0.f, pm = 0.f, index = l.Index;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) * INV_SAMPLE_RATE;
        // The index is in radians while Sine takes cycles, hence the division: an index of 2
        // shifts the phase by up to 0.32 cycles.
        float x = Sine(pc + index * Sine(pm) * (1.f / TWO_PI));
        pc += dc;
        pm += dm;
        pc = Wrap(pc);
        pm = Wrap(pm);
        // The index fades separately from the loudness, so the tone starts bright and settles
        // towards a plain sine.
        index *= indexFactor;
        float e = env.Next(t);
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

void SoundLayers::Crackle(SoundBuffer& out, float start, float length, float density, float hz, float gain,
                          float decay, uint32_t seed) {
    dsp::Noise rng(seed * 3266489917u + 1u);
    // The fraction is dropped, but at least one burst plays: density 30 over 0.25 s gives 7.
    int count = std::max(1, static_cast<int>(density * length));
    for (int k = 0; k < count; ++k) {
        // All random values come from one generator in sequence, so adding, removing or reordering
        // draws changes every later burst for a given seed.
        float at = rng.Range(0.f, length);
        float loud =
            gain * (0.3f + 0.7f * rng.Uniform()) * (decay > 0.f ? std::exp(-6.9078f * at / decay) : 1.f);
        NoiseLayer burst;
        burst.Start = start + at;
        // A burst starting near the end can run up to 18 ms past start + length. At the shortest
        // 0.004 s, half the burst equals the 0.002 s release, which just fits the envelope's
        // limits.
        burst.Length = rng.Range(0.004f, 0.018f);
        burst.Filter = FilterEnum::Bandpass;
        burst.From = burst.To = hz * rng.Range(0.6f, 1.6f);
        burst.Q = 1.5f;
        burst.Attack = 0.0008f;
        burst.Decay = burst.Length * 0.8f;
        burst.Release = 0.002f;
        burst.Gain = loud;
        burst.PanFrom = burst.PanTo = rng.Range(-0.6f, 0.6f);
        burst.Seed = rng.NextU32();
        Noise(out, burst);
    }
}

void SoundLayers::Shards(SoundBuffer& out, float start, float length, int count, float low, float high,
                         float gain, uint32_t seed) {
    dsp::Noise rng(seed * 1103515245u + 12345u);
    for (int k = 0; k < count; ++k) {
        float at = length * rng.Uniform() * rng.Uniform();  // denser at the start
        FmLayer ping;
        ping.Start = start + at;
        // Spreads pitches evenly by musical interval rather than by hertz: between 2000 and 8000,
        // a draw of 0.5 gives 4000, not 5000.
        ping.Hz = low * std::pow(high / low, rng.Uniform());
        // Mostly non-integer ratios put the partials off the harmonic series, which gives a glassy
        // ring.
        ping.Ratio = rng.Range(1.4f, 2.9f);
        ping.Index = rng.Range(0.5f, 2.f);
        ping.IndexDecay = 0.05f;
        ping.Decay = rng.Range(0.15f, 0.6f);
        // The ping has dropped below -60 dB by the time it ends, so the cut-off is inaudible; its
        // tail may extend past start + length.
        ping.Length = ping.Decay + 0.05f;
        ping.Gain = gain * rng.Range(0.3f, 1.f);
        ping.Pan = rng.Range(-0.8f, 0.8f);
        Fm(out, ping);
    }
}

}  // namespace velmora
