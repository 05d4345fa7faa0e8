#pragma once
// The layers the sound effects are made of: gliding tones, swept filtered noise,
// FM pings, crackles and clusters of glassy partials. Each layer has an
// envelope (smooth attack, exponential decay, smooth release at its end), so
// nothing starts or stops with a click. Times in seconds, frequencies in Hz.
#include <cstdint>

#include "content/audio/SoundBuffer.h"

namespace velmora {

enum class WaveEnum { Sine, Triangle, Saw, Square };
enum class FilterEnum { Lowpass, Bandpass, Highpass };

struct ToneLayer {
    float Start = 0.f;
    float Length = 0.2f;
    float From = 440.f;  // frequency at the start, gliding exponentially to To
    float To = 440.f;
    float GlideTime = -1.f;  // seconds of glide; negative = the whole length
    WaveEnum Wave = WaveEnum::Sine;
    float Attack = 0.004f;
    float Decay = 0.f;  // seconds to -60 dB; 0 = sustained
    float Release = 0.03f;
    float Gain = 0.5f;
    float Pan = 0.f;
    float Vibrato = 0.f;  // depth as a fraction of the frequency
    float VibratoRate = 6.f;
    float Tone = 0.f;  // > 0: low-pass cutoff as a multiple of the frequency (tames saw and square)
};

struct NoiseLayer {
    float Start = 0.f;
    float Length = 0.3f;
    FilterEnum Filter = FilterEnum::Bandpass;
    float From = 1000.f;  // cutoff at the start, gliding exponentially to To
    float To = 1000.f;
    float Q = 1.f;
    float Attack = 0.01f;
    float Decay = 0.f;
    float Release = 0.05f;
    float Gain = 0.5f;
    float PanFrom = 0.f;
    float PanTo = 0.f;
    float Flutter = 0.f;  // amplitude flutter rate in Hz (wings, paper)
    float FlutterDepth = 0.f;
    uint32_t Seed = 1;
};

struct FmLayer {
    float Start = 0.f;
    float Length = 0.5f;
    float Hz = 880.f;
    float Ratio = 3.5f;  // modulator / carrier
    float Index = 2.f;   // modulation index at the start, decaying with IndexDecay
    float IndexDecay = 0.2f;
    float Attack = 0.002f;
    float Decay = 0.4f;
    float Release = 0.03f;
    float Gain = 0.4f;
    float Pan = 0.f;
};

class SoundLayers {
public:
    static void Tone(SoundBuffer& out, const ToneLayer& layer);
    static void Noise(SoundBuffer& out, const NoiseLayer& layer);
    static void Fm(SoundBuffer& out, const FmLayer& layer);
    // Random short clicks (paper, embers, debris): `density` per second, each a
    // tiny filtered burst around `hz`, loudness falling by `decay` (-60 dB time).
    static void Crackle(SoundBuffer& out, float start, float length, float density, float hz, float gain,
                        float decay, uint32_t seed);
    // Many short glassy pings at random inharmonic pitches in [low, high] Hz.
    static void Shards(SoundBuffer& out, float start, float length, int count, float low, float high,
                       float gain, uint32_t seed);
};

}  // namespace velmora
