// Synthesis is arithmetic in tight loops: optimised even in debug builds, or the
// debug and sanitizer test runs would spend most of their time making sounds.
#pragma GCC optimize("O2")

#include "content/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"

namespace velmora {

// Holds stereo sound as two equal-length float arrays and reshapes it in place, from mixing to the
// finished clip. Growth goes through Ensure, and the loops walk left's length while indexing both
// channels, so any resize must treat the two alike. Peak and Loudness measure, and Normalize and
// Level turn those measurements into gains. Order matters: reverb needs room for its tail
// beforehand, and FoldLoop must follow it, or the tail would not wrap into the loop's start.
SoundBuffer::SoundBuffer(float seconds) {
    Ensure(static_cast<int>(std::ceil(std::max(seconds, 0.f) * dsp::SAMPLE_RATE)));
}

float SoundBuffer::Seconds() const {
    return static_cast<float>(Frames()) / dsp::SAMPLE_RATE;
}

void SoundBuffer::Ensure(int frames) {
    if (frames <= Frames()) return;
    left.resize(static_cast<size_t>(frames), 0.f);
    right.resize(static_cast<size_t>(frames), 0.f);
}

// Maps pan onto a quarter circle, with PanRight taking the sine of the same angle, so the squared
// gains sum to 1. Centre gives about 0.707 on each side, hard left 1 and 0.
float SoundBuffer::PanLeft(float pan) {
    float p = std::clamp(pan, -1.f, 1.f);
    return std::cos((p + 1.f) * dsp::PI * 0.25f);
}

float SoundBuffer::PanRight(float pan) {
    float p = std::clamp(pan, -1.f, 1.f);
    return std::sin((p + 1.f) * dsp::PI * 0.25f);
}

void SoundBuffer::Mix(const SoundBuffer& other, float atSeconds, float gain) {
    int offset = static_cast<int>(std::lround(atSeconds * dsp::SAMPLE_RATE));
    Ensure(offset + other.Frames());
    for (int i = 0; i < other.Frames(); ++i) {
        // A negative start time drops the head of the other sound instead of indexing before frame
        // 0.
        if (offset + i < 0) continue;
        left[static_cast<size_t>(offset + i)] += other.left[static_cast<size_t>(i)] * gain;
        right[static_cast<size_t>(offset + i)] += other.right[static_cast<size_t>(i)] * gain;
    }
}

void SoundBuffer::ApplyReverb(const ReverbSettings& settings) {
    // A new Reverb per call starts with empty delay lines. Process works within the current
    // length, so call Ensure first if the tail is to ring past the last sound.
    Reverb reverb(settings);
    reverb.Process(left, right);
}

void SoundBuffer::Saturate(float drive) {
    if (drive <= 0.f) return;
    // Scales the curve so that an input of 1 comes out as 1 at any drive, which is why the music
    // is normalised to 1 just before this step.
    float norm = 1.f / dsp::SoftClip(drive);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = dsp::SoftClip(left[i] * drive) * norm;
        right[i] = dsp::SoftClip(right[i] * drive) * norm;
    }
}

void SoundBuffer::RemoveRumble(float hz) {
    // The filter carries state from sample to sample, so each channel needs its own.
    dsp::OnePole l(hz), r(hz);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = l.Highpass(left[i]);
        right[i] = r.Highpass(right[i]);
    }
}

void SoundBuffer::FadeEdges(float inSeconds, float outSeconds) {
    int n = Frames();
    // Capping at the clip length keeps both loops in range. In a clip shorter than the two fades
    // together they overlap and their gains multiply.
    int fadeIn = std::min(n, static_cast<int>(inSeconds * dsp::SAMPLE_RATE));
    int fadeOut = std::min(n, static_cast<int>(outSeconds * dsp::SAMPLE_RATE));
    for (int i = 0; i < fadeIn; ++i) {
        float g = dsp::SmoothStep(static_cast<float>(i) / static_cast<float>(fadeIn));
        left[static_cast<size_t>(i)] *= g;
        right[static_cast<size_t>(i)] *= g;
    }
    for (int i = 0; i < fadeOut; ++i) {
        float g = dsp::SmoothStep(static_cast<float>(i) / static_cast<float>(fadeOut));
        left[static_cast<size_t>(n - 1 - i)] *= g;
        right[static_cast<size_t>(n - 1 - i)] *= g;
    }
}

float SoundBuffer::Peak() const {
    float peakLeft = 0.f, peakRight = 0.f;
    for (size_t i = 0; i < left.size(); ++i) {
        peakLeft = std::max(peakLeft, std::fabs(left[i]));
        peakRight = std::max(peakRight, std::fabs(right[i]));
    }
    return std::max(peakLeft, peakRight);
}

void SoundBuffer::Normalize(float peak) {
    float current = Peak();
    // A practically silent buffer stays as it is, since dividing by its peak would give a huge or
    // infinite gain.
    if (!(current > 1e-9f)) return;
    float g = peak / current;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] *= g;
        right[i] *= g;
    }
}

float SoundBuffer::Loudness(float window, float highpassHz) const {
    const int n = Frames();
    if (n == 0) return -120.f;
    const int w = std::clamp(static_cast<int>(window * dsp::SAMPLE_RATE), 1, n);
    dsp::OnePole filter(highpassHz);
    std::vector<float> energy(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float x = filter.Highpass(0.5f * (left[static_cast<size_t>(i)] + right[static_cast<size_t>(i)]));
        energy[static_cast<size_t>(i)] = x * x;
    }
    // Running sum of the last w energies: each step adds the newest and drops the one leaving, so
    // the cost doesn't grow with the window. Double precision keeps rounding drift small.
    double sum = 0.0, best = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += energy[static_cast<size_t>(i)];
        if (i >= w) sum -= energy[static_cast<size_t>(i - w)];
        // Only full windows count; the clamp on w guarantees at least one, even in a clip shorter
        // than the window.
        if (i >= w - 1) best = std::max(best, sum);
    }
    // The small offset keeps the logarithm finite: silence gives -120 dB, matching the empty
    // buffer.
    return static_cast<float>(10.0 * std::log10(best / w + 1e-12));
}

void SoundBuffer::Level(float loudnessDb, float ceiling, float maxLimitDb) {
    float now = Loudness();
    float peak = Peak();
    if (!(peak > 1e-9f)) return;
    float gain = std::pow(10.f, (loudnessDb - now) / 20.f);
    // Limit at most maxLimitDb; beyond, lower the level instead of squashing more.
    float maxPeak = ceiling * std::pow(10.f, std::min(maxLimitDb, 6.f) / 20.f);
    // With a ceiling of 0.95 and 6 dB allowed, maxPeak is about 1.895, so a peak of 0.5 gets a
    // gain of at most 3.79, even if the clip then stays below the requested loudness.
    gain = std::min(gain, maxPeak / peak);
    if (peak * gain <= ceiling) {
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] *= gain;
            right[i] *= gain;
        }
        return;
    }
    // Soft-limit: untouched below half the ceiling, bending smoothly up to it
    // (SoftClip reaches 1 at 3, where a peak of twice the ceiling lands).
    const float knee = 0.5f * ceiling, room = ceiling - knee;
    // Works on the magnitude and restores the sign, so both halves of the wave bend alike. At the
    // knee the curve term is zero, so the two branches meet without a step.
    auto limit = [&](float x) {
        float v = x * gain;
        float a = std::fabs(v);
        if (a <= knee) return v;
        float y = knee + room * dsp::SoftClip((a - knee) / room);
        return v < 0.f ? -y : y;
    };
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = limit(left[i]);
        right[i] = limit(right[i]);
    }
}

void SoundBuffer::FoldLoop(float loopSeconds) {
    auto loop = static_cast<size_t>(std::lround(loopSeconds * dsp::SAMPLE_RATE));
    if (loop == 0) return;
    Ensure(static_cast<int>(loop));
    // The modulo wraps tails longer than a whole loop as well. For a 2 s loop (96000 frames),
    // frame 100000 lands on frame 4000. Reads stay at or past the loop end and writes before it,
    // so nothing is added twice.
    for (size_t i = loop; i < left.size(); ++i) {
        left[i % loop] += left[i];
        right[i % loop] += right[i];
    }
    left.resize(loop);
    right.resize(loop);
}

void SoundBuffer::Truncate(float seconds) {
    auto n = static_cast<size_t>(std::max(0.f, seconds) * dsp::SAMPLE_RATE);
    if (n < left.size()) {
        left.resize(n);
        right.resize(n);
    }
}

std::vector<float> SoundBuffer::Interleaved(bool stereo) const {
    std::vector<float> samples;
    if (stereo) {
        samples.resize(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            samples[2 * i] = left[i];
            samples[2 * i + 1] = right[i];
        }
    } else {
        samples.resize(left.size());
        // Averaging keeps the mono peak no higher than the louder channel's; material in opposite
        // phase on the two sides cancels.
        for (size_t i = 0; i < left.size(); ++i)
            samples[i] = 0.5f * (left[i] + right[i]);
    }
    return samples;
}

engine::AudioClipPtr SoundBuffer::ToClip(const std::string& name, bool stereo) const {
    // The channel count and the sample layout both follow from the same flag and must stay in
    // step.
    return std::make_shared<engine::AudioClip>(name, stereo ? 2 : 1, Interleaved(stereo));
}

}  // namespace velmora
