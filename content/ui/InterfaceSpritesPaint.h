#pragma once
// The brush of the interface's sprites: antialiased shapes given as signed
// distances in sprite pixels (negative inside, x right, y down), composited in
// colour over what is already painted (straight alpha). Sprites that an image
// tints are painted in greys; those shown untinted carry their own colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/SpriteRegistry.h"

namespace velmora::interface_paint {

using glm::vec2;
using glm::vec4;

inline vec4 Grey(float shade, float alpha = 1.f) {
    return {shade, shade, shade, alpha};
}

inline vec4 WithAlpha(vec4 color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

// The dark line around every shape of the interface.
inline constexpr vec4 OUTLINE{0.12f, 0.09f, 0.10f, 1.f};

class Paint {
public:
    Paint(uint32_t* pixels, int width, int height) : pixels(pixels), width(width), height(height) {}

    float W() const { return static_cast<float>(width); }
    float H() const { return static_cast<float>(height); }
    vec2 Center() const { return {W() * 0.5f, H() * 0.5f}; }

    // A shape whose colour varies over it (gradients): `colorAt(p)` for each pixel it covers.
    template <class Sdf, class ColorAt>
    void Shade(Sdf sdf, ColorAt colorAt) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float coverage = std::clamp(0.5f - sdf(p), 0.f, 1.f);
                if (coverage > 0.f) Blend(x, y, colorAt(p), coverage);
            }
    }
    template <class Sdf>
    void Fill(Sdf sdf, vec4 color) {
        Shade(sdf, [color](vec2) { return color; });
    }
    // The interface's usual shape: a dark rim `outline` wide just inside the
    // silhouette, and the inside coloured by `colorAt`.
    template <class Sdf, class ColorAt>
    void Outlined(Sdf sdf, float outline, ColorAt colorAt) {
        Fill(sdf, OUTLINE);
        Shade([&](vec2 p) { return sdf(p) + outline; }, colorAt);
    }
    // Opacity given per pixel (glows, vignettes), in one colour.
    template <class Alpha>
    void Soft(Alpha alphaAt, vec4 color) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float a = std::clamp(
                    alphaAt(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), 0.f, 1.f);
                if (a > 0.f) Blend(x, y, color, a);
            }
    }

private:
    void Blend(int x, int y, vec4 color, float coverage) {
        uint32_t& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        float a = std::clamp(color.a, 0.f, 1.f) * coverage;
        float dstA = static_cast<float>(p >> 24) / 255.f;
        float outA = a + dstA * (1.f - a);
        vec4 out{0.f, 0.f, 0.f, outA};
        if (outA > 0.f)
            for (int c = 0; c < 3; ++c) {
                float dst = static_cast<float>((p >> (8 * c)) & 0xFF) / 255.f;
                out[c] = (color[c] * a + dst * dstA * (1.f - a)) / outA;
            }
        p = engine::SpriteRegistry::Rgba(out);
    }

    uint32_t* pixels;
    int width, height;
};

// Shapes.
inline float Circle(vec2 p, vec2 center, float radius) {
    return glm::length(p - center) - radius;
}

// A rectangle with rounded corners: `center`, half its size, the corners' radius.
inline float RoundRect(vec2 p, vec2 center, vec2 half, float radius) {
    vec2 q = glm::abs(p - center) - half + radius;
    return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

inline float Segment(vec2 p, vec2 a, vec2 b, float radius) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - radius;
}

inline float Ring(vec2 p, vec2 center, float radius, float thickness) {
    return std::abs(glm::length(p - center) - radius) - thickness * 0.5f;
}

// Close enough to a distance for the mild ellipses of the interface.
inline float Ellipse(vec2 p, vec2 center, vec2 radii) {
    return (glm::length((p - center) / radii) - 1.f) * std::min(radii.x, radii.y);
}

inline float Subtract(float shape, float hole) {
    return std::max(shape, -hole);
}

// Exact distance to a simple polygon, negative inside.
float Polygon(vec2 p, const std::vector<vec2>& vertices);
// The corners of a star of `points` points, the first straight up from `center`.
std::vector<vec2> StarPoints(vec2 center, float outer, float inner, int points, float turnDegrees = 0.f);

// Colour ramps: top to bottom between y0 and y1, or out from a centre.
inline vec4 Vertical(vec2 p, float y0, float y1, vec4 top, vec4 bottom) {
    return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f));
}
inline vec4 Radial(vec2 p, vec2 center, float radius, vec4 inner, vec4 outer) {
    return glm::mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.f, 1.f));
}

// Three tones of one colour (or of grey, for sprites the interface tints).
struct Tones {
    vec4 Light, Mid, Dark;
};
inline Tones ColorTones(vec4 color) {
    vec4 light = glm::mix(color, vec4(1.f), 0.45f);
    vec4 dark = color * 0.55f;
    return {WithAlpha(light, 1.f), WithAlpha(color, 1.f), WithAlpha(dark, 1.f)};
}

// Registers `name` unless it already is, so registering twice paints nothing anew.
inline void AddOnce(engine::SpriteRegistry& registry, const std::string& name, engine::SpritePainter painter,
                    int width, int height, int border = 0) {
    if (!registry.Contains(name)) registry.Register(name, std::move(painter), width, height, border);
}

}  // namespace velmora::interface_paint
