#include "content/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"

namespace velmora {

SoundBuffer::SoundBuffer(float seconds) {
    Ensure(static_cast<int>(std::ceil(std::max(seconds, 0.f) * dsp::SAMPLE_RATE)));
}

float SoundBuffer::Seconds() const { return static_cast<float>(Frames()) / dsp::SAMPLE_RATE; }

void SoundBuffer::Ensure(int frames) {
    if (frames <= Frames()) return;
    left.resize(static_cast<size_t>(frames), 0.f);
    right.resize(static_cast<size_t>(frames), 0.f);
}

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
        if (offset + i < 0) continue;
        left[static_cast<size_t>(offset + i)] += other.left[static_cast<size_t>(i)] * gain;
        right[static_cast<size_t>(offset + i)] += other.right[static_cast<size_t>(i)] * gain;
    }
}

void SoundBuffer::ApplyReverb(const ReverbSettings& settings) {
    Reverb reverb(settings);
    reverb.Process(left, right);
}

void SoundBuffer::Saturate(float drive) {
    if (drive <= 0.f) return;
    float norm = 1.f / dsp::SoftClip(drive);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = dsp::SoftClip(left[i] * drive) * norm;
        right[i] = dsp::SoftClip(right[i] * drive) * norm;
    }
}

void SoundBuffer::RemoveRumble(float hz) {
    dsp::OnePole l(hz), r(hz);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = l.Highpass(left[i]);
        right[i] = r.Highpass(right[i]);
    }
}

void SoundBuffer::FadeEdges(float inSeconds, float outSeconds) {
    int n = Frames();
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
    if (!(current > 1e-9f)) return;
    float g = peak / current;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] *= g;
        right[i] *= g;
    }
}

void SoundBuffer::FoldLoop(float loopSeconds) {
    auto loop = static_cast<size_t>(std::lround(loopSeconds * dsp::SAMPLE_RATE));
    if (loop == 0) return;
    Ensure(static_cast<int>(loop));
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

engine::AudioClipPtr SoundBuffer::ToClip(const std::string& name, bool stereo) const {
    std::vector<float> samples;
    if (stereo) {
        samples.resize(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            samples[2 * i] = left[i];
            samples[2 * i + 1] = right[i];
        }
    } else {
        samples.resize(left.size());
        for (size_t i = 0; i < left.size(); ++i) samples[i] = 0.5f * (left[i] + right[i]);
    }
    return std::make_shared<engine::AudioClip>(name, stereo ? 2 : 1, std::move(samples));
}

}  // namespace velmora
