#pragma once
// Small building blocks for the game's synthesised sound: table sine,
// band-limited saw and square (polyBLEP), a seeded noise source, a state-variable
// filter and a one-pole smoother. Everything is plain float arithmetic with no
// hidden state, so the same call gives the same samples on every run.
#include <array>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace velmora::dsp {

constexpr float SAMPLE_RATE = 48000.f;
constexpr float INV_SAMPLE_RATE = 1.f / SAMPLE_RATE;
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.f * PI;

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
inline float MidiHz(float note) {
    return 440.f * std::exp2((note - 69.f) / 12.f);
}
inline float DbToGain(float db) {
    return std::pow(10.f, db / 20.f);
}

namespace detail {
constexpr int SINE_SIZE = 4096;
struct SineTable {
    std::array<float, SINE_SIZE + 1> v;
    SineTable() {
        for (int i = 0; i <= SINE_SIZE; ++i)
            v[static_cast<size_t>(i)] = std::sin(TWO_PI * i / SINE_SIZE);
    }
};
inline const SineTable& Sines() {
    static const SineTable table;
    return table;
}
}  // namespace detail

// floor for the magnitudes audio uses (|x| < 2^31); std::floor is a library call
// on baseline x86-64, and this runs per sample.
inline float FastFloor(float x) {
    auto i = static_cast<float>(static_cast<int>(x));
    return i > x ? i - 1.f : i;
}
// The fractional part, in [0, 1).
inline float Wrap(float x) {
    return x - FastFloor(x);
}

// sin(2 pi phase); phase in cycles, any value.
inline float Sine(float phase) {
    float p = Wrap(phase);
    float x = p * detail::SINE_SIZE;
    auto i = static_cast<int>(x);
    if (i >= detail::SINE_SIZE) i = detail::SINE_SIZE - 1;
    float f = x - static_cast<float>(i);
    const auto& t = detail::Sines().v;
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// Band-limiting correction at a waveform step; t = phase in [0, 1), dt = phase step.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}
inline float Saw(float phase, float dt) {
    return 2.f * phase - 1.f - PolyBlep(phase, dt);
}
inline float Square(float phase, float dt) {
    float s = phase < 0.5f ? 1.f : -1.f;
    float p2 = phase + 0.5f;
    if (p2 >= 1.f) p2 -= 1.f;
    return s + PolyBlep(phase, dt) - PolyBlep(p2, dt);
}
inline float Triangle(float phase) {
    return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
}

// xorshift32 noise; the seed fixes the sequence.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state(seed ? seed : 1u) {}
    uint32_t NextU32() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.f / 16777216.f); }
    // Uniform in [-1, 1).
    float White() { return Uniform() * 2.f - 1.f; }
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
};

// Topology-preserving state-variable filter (low, band and high outputs at once).
struct Svf {
    float g = 0.f, k = 1.4f, a1 = 0.f, a2 = 0.f, a3 = 0.f;
    float ic1 = 0.f, ic2 = 0.f;
    float low = 0.f, band = 0.f, high = 0.f;

    Svf() = default;
    Svf(float hz, float q) { Set(hz, q); }
    void Set(float hz, float q) {
        hz = hz < 10.f ? 10.f : (hz > 0.45f * SAMPLE_RATE ? 0.45f * SAMPLE_RATE : hz);
        g = std::tan(PI * hz / SAMPLE_RATE);
        k = 1.f / (q < 0.05f ? 0.05f : q);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Process(float x) {
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float Lowpass(float x) {
        Process(x);
        return low;
    }
    float Bandpass(float x) {
        Process(x);
        return band;
    }
    float Highpass(float x) {
        Process(x);
        return high;
    }
};

// One-pole low-pass (and its complement, a gentle high-pass).
struct OnePole {
    float a = 0.f, z = 0.f;
    OnePole() = default;
    explicit OnePole(float hz) { Set(hz); }
    void Set(float hz) { a = std::exp(-TWO_PI * hz / SAMPLE_RATE); }
    float Lowpass(float x) { return z = x + a * (z - x); }
    float Highpass(float x) { return x - Lowpass(x); }
};

// tanh-like soft clip (a Pade approximation, exact at 0, reaching +-1 at +-3).
inline float SoftClip(float x) {
    if (x > 3.f) return 1.f;
    if (x < -3.f) return -1.f;
    float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);
}

// Smooth 0 -> 1 over [0, 1] (raised cosine), for fades without corners.
inline float SmoothStep(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return 0.5f - 0.5f * std::cos(PI * t);
}

// Attack, then exponential decay with `decay` seconds per -60 dB, ended by a
// release fade at `length`; t in seconds.
inline float Envelope(float t, float attack, float decay, float length, float release = 0.02f) {
    if (t < 0.f || t >= length) return 0.f;
    float a = attack > 0.f ? SmoothStep(t / attack) : 1.f;
    float d = decay > 0.f ? std::exp(-6.9078f * (t > attack ? t - attack : 0.f) / decay) : 1.f;
    float r = release > 0.f && t > length - release ? SmoothStep((length - t) / release) : 1.f;
    return a * d * r;
}

// While it lives, denormal floats count as zero. Decaying tails and filters
// otherwise crawl through denormals, which costs x86 a hundred times the time of
// an ordinary multiply; the audible result is the same.
class DenormalGuard {
public:
#if defined(__SSE2__)
    DenormalGuard() : saved(_mm_getcsr()) {
        _mm_setcsr(saved | 0x8040);
    }  // flush to zero, denormals are zero
    ~DenormalGuard() {
        _mm_setcsr(saved);
    }

private:
    unsigned saved;
#else
    DenormalGuard() {}  // WebAssembly's floats have no such mode to set
#endif
};

}  // namespace velmora::dsp
