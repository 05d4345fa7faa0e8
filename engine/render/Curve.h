#pragma once
// A function over time given by keys and blended linearly between them; flat
// beyond the first and last key. An empty curve is the constant 1, so as a
// multiplier it changes nothing.
#include <initializer_list>
#include <vector>

namespace engine {

struct CurveKey {
    float Time = 0.f;
    float Value = 0.f;
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys);
    // A straight line from `start` at 0 to `end` at 1.
    static Curve Linear(float start, float end) { return Curve{{0.f, start}, {1.f, end}}; }

    // Replaces the keys (sorted by time here).
    void SetKeys(std::initializer_list<CurveKey> keys);
    float Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
    const std::vector<CurveKey>& Keys() const { return keys; }

private:
    std::vector<CurveKey> keys;
};

}  // namespace engine
