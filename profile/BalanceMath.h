#pragma once
// Integer steps of the economy that must never overflow: stored values can be
// anything (INT_MAX gold, a level of a billion), and an overflowing int or an
// out-of-range float-to-int conversion would be undefined. These saturate.
#include <climits>
#include <cmath>

namespace velmora {

inline int SaturatingAdd(int a, int b) {
    int result;
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? INT_MAX : INT_MIN;
    return result;
}

inline int SaturatingSubtract(int a, int b) {
    int result;
    if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? INT_MAX : INT_MIN;
    return result;
}

// floor(value) as an int, clamped to the int range; NaN gives 0.
inline int FloorToInt(float value) {
    if (std::isnan(value)) return 0;
    float floored = std::floor(value);
    if (floored >= 2147483648.f) return INT_MAX;
    if (floored < -2147483648.f) return INT_MIN;
    return static_cast<int>(floored);
}

// level - 1 as the float the balance formulas raise to, without int overflow at INT_MIN.
inline float LevelExponent(int level) {
    return static_cast<float>(static_cast<long long>(level) - 1);
}

}  // namespace velmora
