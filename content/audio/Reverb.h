#pragma once
// A stereo room: a feedback delay network of eight damped delay lines mixed by a
// Hadamard matrix, fed through two diffusing all-passes after a short pre-delay.
// Used on the music and on the sounds that want some air.
#include <array>
#include <cstddef>
#include <vector>

namespace velmora {

struct ReverbSettings {
    float RoomSize = 0.75f;  // 0 to 1: longer tail (about 0.2 s to 4 s to fall by 60 dB)
    float Damping = 0.4f;    // 0 to 1: darker tail
    float Wet = 0.25f;
    float Dry = 1.f;
    float Width = 1.f;        // 0 mono tail, 1 full width
    float PreDelay = 0.012f;  // seconds before the tail starts
};

class Reverb {
public:
    static constexpr int LINES = 8;

    explicit Reverb(const ReverbSettings& settings = {});
    // Processes the two channels in place; the tail carries over between calls.
    void Process(std::vector<float>& left, std::vector<float>& right);

private:
    ReverbSettings settings;
    std::array<size_t, LINES> delays{};
    std::array<float, LINES> gains{};  // per-pass loss giving the decay time
    std::array<float, LINES> lowpass{};
    std::vector<float> lines;  // LINES buffers of MASK + 1 samples each
    size_t write = 0;
    std::vector<float> preDelay;
    size_t preIndex = 0;
    std::vector<float> diffuser[2];
    size_t diffuserIndex[2] = {0, 0};
};

}  // namespace velmora
