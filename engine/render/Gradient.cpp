/*
 * Evaluates a colour ramp by sampling two independent key lists, colour and alpha, and joining the
 * results. SetKeys trims and sorts both lists, which Sample relies on when it searches for the
 * segment around t.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {
namespace {

// The value of sorted keys at t: `value(key)` gives a key's value.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value none, Get value) {
    if (keys.empty()) return none;
    if (t <= keys.front().Time) return value(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].Time) continue;
        float span = keys[i].Time - keys[i - 1].Time;
        float f = span > 0.f ? (t - keys[i - 1].Time) / span : 1.f;
        return glm::mix(value(keys[i - 1]), value(keys[i]), f);
    }
    return value(keys.back());
}

// Trimming comes before sorting, so the keys kept are the first MAX_KEYS in the order given, not
// the earliest by time.
template <class Key>
void Assign(std::vector<Key>& out, std::span<const Key> keys) {
    // assign() reuses the storage: replacing a gradient every frame costs no allocation.
    out.assign(keys.begin(), keys.begin() + std::min<size_t>(keys.size(), Gradient::MAX_KEYS));
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

}  // namespace

Gradient::Gradient(std::initializer_list<GradientColorKey> colors,
                   std::initializer_list<GradientAlphaKey> alphas) {
    SetKeys(colors, alphas);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas) {
    Assign(colorKeys, colors);
    Assign(alphaKeys, alphas);
}

glm::vec4 Gradient::Evaluate(float t) const {
    // The lists need not share times or lengths: with no colour keys and alpha going from 1 at 0
    // to 0 at 1, t = 0.25 gives white at alpha 0.75.
    glm::vec3 c = Sample(colorKeys, t, glm::vec3(1.f), [](const GradientColorKey& k) { return k.Color; });
    float a = Sample(alphaKeys, t, 1.f, [](const GradientAlphaKey& k) { return k.Alpha; });
    return {c, a};
}

}  // namespace engine
