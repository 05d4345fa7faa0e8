#include "content/ui/JoystickSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/SpriteRegistry.h"

namespace velmora {

namespace {

// Paints every pixel from `shade(distance from the centre in pixels)`, which
// gives a grey level and an opacity.
template <class Shade>
void PaintRound(uint32_t* pixels, int width, int height, Shade shade) {
    glm::vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float d =
                glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
            auto [grey, alpha] = shade(d);
            if (alpha <= 0.f) continue;
            auto c = static_cast<uint8_t>(std::lround(std::clamp(grey, 0.f, 1.f) * 255.f));
            auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
            pixels[y * width + x] = engine::SpriteRegistry::Rgba(c, c, c, a);
        }
}

// Antialiased coverage of a disc of radius r at distance d.
float Inside(float d, float r) {
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

struct GreyAlpha {
    float grey;
    float alpha;
};

void PaintKnob(uint32_t* px, int w, int h) {
    float r = static_cast<float>(std::min(w, h)) * 0.5f - 2.f;
    PaintRound(px, w, h, [r](float d) {
        // A darker rim, then a face that brightens toward the middle.
        float rim = Inside(d, r);
        float face = Inside(d, r - 6.f);
        float grey = face > 0.f ? 0.85f + 0.15f * (1.f - d / r) : 0.6f;
        return GreyAlpha{grey, std::max(rim * 0.9f, face)};
    });
}

void PaintRing(uint32_t* px, int w, int h) {
    float r = static_cast<float>(std::min(w, h)) * 0.5f - 2.f;
    PaintRound(px, w, h, [r](float d) {
        // A thin bright line on a very faint disc.
        float line = Inside(d, r) * (1.f - Inside(d, r - 5.f));
        float disc = Inside(d, r) * 0.12f;
        return GreyAlpha{1.f, std::max(line * 0.7f, disc)};
    });
}

}  // namespace

void JoystickSprites::Register(engine::SpriteRegistry& registry) {
    registry.Register(KNOB, PaintKnob, 128, 128);
    registry.Register(RING, PaintRing, 256, 256);
}

}  // namespace velmora
