#pragma once
// A colour ramp over 0..1: colour keys and alpha keys, each blended linearly
// between neighbours and held flat beyond the first and last. No keys of a
// kind means white (colour) or opaque (alpha). At most MAX_KEYS of each.
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct GradientColorKey {
    glm::vec3 Color{1.f};
    float Time = 0.f;
};

struct GradientAlphaKey {
    float Alpha = 1.f;
    float Time = 0.f;
};

class Gradient {
public:
    static constexpr int MAX_KEYS = 8;

    Gradient() = default;
    Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);

    // Replaces the keys (sorted by time here; extra keys beyond MAX_KEYS are dropped).
    void SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas);
    void SetKeys(std::initializer_list<GradientColorKey> colors,
                 std::initializer_list<GradientAlphaKey> alphas) {
        SetKeys(std::span(colors.begin(), colors.size()), std::span(alphas.begin(), alphas.size()));
    }
    // Colour and alpha at t.
    glm::vec4 Evaluate(float t) const;
    bool Empty() const { return colorKeys.empty() && alphaKeys.empty(); }
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }

private:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

}  // namespace engine
