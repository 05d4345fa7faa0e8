#pragma once
// The workload's portable random streams: xorshift32, so that every engine that
// runs the scene draws the same numbers from the same seeds.
#include <cmath>
#include <cstdint>

namespace velmora::peak {

class PeakRandom {
public:
    explicit PeakRandom(uint32_t seed) : x(seed) {}

    uint32_t Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
    // In (0, 1).
    double Unit() { return Next() / 4294967296.0; }
    double Uniform(double a, double b) { return a + (b - a) * Unit(); }
    // In 0..n-1.
    int Pick(int n) { return static_cast<int>(std::floor(Unit() * n)); }

private:
    uint32_t x;
};

}  // namespace velmora::peak
