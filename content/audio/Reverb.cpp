// Synthesis is arithmetic in tight loops: optimised even in debug builds, or the
// debug and sanitizer test runs would spend most of their time making sounds.
#pragma GCC optimize("O2")

#include "content/audio/Reverb.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"

namespace velmora {
namespace {

constexpr size_t LINE_SIZE = 8192;  // a power of two above the longest delay
constexpr size_t MASK = LINE_SIZE - 1;
// Mutually prime lengths (samples at 48 kHz) for a dense, even tail.
constexpr size_t DELAYS[Reverb::LINES] = {1433, 1601, 1753, 1907, 2053, 2251, 2399, 2617};
constexpr size_t DIFFUSERS[2] = {337, 113};

// In-place fast Walsh-Hadamard transform of 8 values, scaled to keep energy.
inline void Hadamard(float* v) {
    float a0 = v[0] + v[1], a1 = v[0] - v[1], a2 = v[2] + v[3], a3 = v[2] - v[3];
    float a4 = v[4] + v[5], a5 = v[4] - v[5], a6 = v[6] + v[7], a7 = v[6] - v[7];
    float b0 = a0 + a2, b2 = a0 - a2, b1 = a1 + a3, b3 = a1 - a3;
    float b4 = a4 + a6, b6 = a4 - a6, b5 = a5 + a7, b7 = a5 - a7;
    constexpr float S = 0.35355339f;  // 1 / sqrt(8)
    v[0] = (b0 + b4) * S;
    v[4] = (b0 - b4) * S;
    v[1] = (b1 + b5) * S;
    v[5] = (b1 - b5) * S;
    v[2] = (b2 + b6) * S;
    v[6] = (b2 - b6) * S;
    v[3] = (b3 + b7) * S;
    v[7] = (b3 - b7) * S;
}

}  // namespace

Reverb::Reverb(const ReverbSettings& s) : settings(s) {
    const float room = std::clamp(s.RoomSize, 0.f, 1.f);
    const float t60 = 0.2f + 4.f * room * room;
    const float scale = 0.7f + 0.6f * room;  // bigger rooms, longer lines
    for (int i = 0; i < LINES; ++i) {
        delays[static_cast<size_t>(i)] = static_cast<size_t>(static_cast<float>(DELAYS[i]) * scale);
        gains[static_cast<size_t>(i)] = std::pow(
            10.f, -3.f * static_cast<float>(delays[static_cast<size_t>(i)]) / (t60 * dsp::SAMPLE_RATE));
    }
    lines.assign(LINE_SIZE * LINES, 0.f);
    preDelay.assign(std::max<size_t>(1, static_cast<size_t>(s.PreDelay * dsp::SAMPLE_RATE)), 0.f);
    for (int k = 0; k < 2; ++k)
        diffuser[k].assign(DIFFUSERS[k], 0.f);
}

void Reverb::Process(std::vector<float>& left, std::vector<float>& right) {
    const float damp = 0.05f + 0.6f * std::clamp(settings.Damping, 0.f, 1.f);
    const float width = std::clamp(settings.Width, 0.f, 1.f);
    const float wetSame = 0.5f * settings.Wet * (0.5f + 0.5f * width);
    const float wetCross = 0.5f * settings.Wet * (0.5f - 0.5f * width);
    const float dry = settings.Dry;
    const size_t n = std::min(left.size(), right.size());

    // Blocks shorter than the shortest delay: a block's reads never touch what the
    // same block writes, so each line is read and written as one contiguous run,
    // and the per-sample work runs across the eight lines side by side.
    constexpr size_t BLOCK = 256;
    float taps[LINES][BLOCK];  // what each line gives back for this block
    float feed[LINES][BLOCK];  // what goes into each line
    float input[BLOCK], outLeft[BLOCK], outRight[BLOCK];
    float z[LINES], gain[LINES];
    constexpr float SIGN[LINES] = {1.f, -1.f, 1.f, -1.f, 1.f, -1.f, 1.f, -1.f};
    for (size_t l = 0; l < LINES; ++l) {
        z[l] = lowpass[l];
        gain[l] = gains[l];
    }
    float* buffer = lines.data();

    for (size_t begin = 0; begin < n; begin += BLOCK) {
        const size_t count = std::min(BLOCK, n - begin);
        // Pre-delay, then two all-passes smear the input into a cloud.
        for (size_t i = 0; i < count; ++i) {
            float x = preDelay[preIndex];
            preDelay[preIndex] = 0.5f * (left[begin + i] + right[begin + i]);
            if (++preIndex == preDelay.size()) preIndex = 0;
#pragma GCC unroll 2
            for (int k = 0; k < 2; ++k) {
                float& slot = diffuser[k][diffuserIndex[k]];
                float y = slot - 0.6f * x;
                slot = x + 0.6f * y;
                if (++diffuserIndex[k] == diffuser[k].size()) diffuserIndex[k] = 0;
                x = y;
            }
            input[i] = x;
        }
        // Copies in runs that stop at the ring's wrap.
        auto copyOut = [](const float* line, size_t from, float* to, size_t count) {
            size_t first = std::min(count, LINE_SIZE - from);
            std::copy(line + from, line + from + first, to);
            std::copy(line, line + (count - first), to + first);
        };
        auto copyIn = [](float* line, size_t at, const float* from, size_t count) {
            size_t first = std::min(count, LINE_SIZE - at);
            std::copy(from, from + first, line + at);
            std::copy(from + first, from + count, line);
        };
        for (size_t l = 0; l < LINES; ++l)
            copyOut(buffer + l * LINE_SIZE, (write - delays[l]) & MASK, taps[l], count);
        for (size_t i = 0; i < count; ++i) {
            float v[LINES];
#pragma GCC unroll 8
            for (size_t l = 0; l < LINES; ++l) {
                float t = taps[l][i];
                z[l] = t + (z[l] - t) * damp;
                v[l] = z[l] * gain[l];
            }
            outLeft[i] = v[0] - v[2] + v[4] - v[6];
            outRight[i] = v[1] - v[3] + v[5] - v[7];
            Hadamard(v);
            const float x = input[i];
#pragma GCC unroll 8
            for (size_t l = 0; l < LINES; ++l)
                feed[l][i] = v[l] + SIGN[l] * x;
        }
        for (size_t l = 0; l < LINES; ++l)
            copyIn(buffer + l * LINE_SIZE, write, feed[l], count);
        write = (write + count) & MASK;
        for (size_t i = 0; i < count; ++i) {
            float outL = outLeft[i], outR = outRight[i];
            float& dl = left[begin + i];
            float& dr = right[begin + i];
            float l0 = dl, r0 = dr;
            dl = l0 * dry + outL * wetSame + outR * wetCross;
            dr = r0 * dry + outR * wetSame + outL * wetCross;
        }
    }
    for (size_t l = 0; l < LINES; ++l)
        lowpass[l] = z[l];
}

}  // namespace velmora
