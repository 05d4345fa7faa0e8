#pragma once
// Seedable random numbers. Integer ranges exclude the upper bound; float ranges
// include both ends. The generator (xoshiro128**) is fixed so that a seed gives
// the same run on every machine.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [min, max) for integers; returns min when max <= min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1] inclusive.
    float Value();
    // A point inside the unit sphere, x, y, z each in [-1, 1].
    void InsideUnitSphere(float& x, float& y, float& z);

private:
    uint32_t s[4];
};

}  // namespace engine
