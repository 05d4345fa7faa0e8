/*
 * Keeps keys sorted by time and blends between the two that surround the requested time.
 */
#include "engine/render/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<CurveKey> list) {
    SetKeys(list);
}

void Curve::SetKeys(std::initializer_list<CurveKey> list) {
    keys.assign(list.begin(), list.end());
    // Same-time keys keep their given order, so a pair makes a step: the first's value holds at
    // that time, the second's just after.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].Time) continue;
        float span = keys[i].Time - keys[i - 1].Time;
        float f = span > 0.f ? (t - keys[i - 1].Time) / span : 1.f;
        return keys[i - 1].Value + (keys[i].Value - keys[i - 1].Value) * f;
    }
    return keys.back().Value;
}

}  // namespace engine
