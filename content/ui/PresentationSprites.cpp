/*
 * Paints greyscale sprites pixel by pixel and registers each under its name. Register gives the
 * registry a paint function and a size per sprite; the function receives a pixel buffer, wraps it
 * in a Painter and layers shapes from back to front. Shapes are distance functions, so a minimum
 * joins them and an added constant grows or shrinks them. Later fills cover earlier ones, so the
 * order of calls is part of the picture. Many coordinates are fixed pixels tied to the sizes in
 * Register.
 */
#include "content/ui/PresentationSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "content/ui/DigitStrokes.h"
#include "content/ui/InterfaceSpritesPaint.h"
#include "engine/render/SpriteRegistry.h"

namespace velmora {

namespace {

using glm::vec2;

// Paints antialiased shapes given as signed distances in pixels (negative
// inside), composited over what is there (straight alpha).
class Painter {
public:
    // Borrows the buffer, which must hold width * height pixels, row after row, and outlive the
    // painter.
    Painter(uint32_t* pixels, int width, int height) : pixels(pixels), width(width), height(height) {}

    template <class Sdf>
    void Fill(Sdf sdf, float shade, float alpha = 1.f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Spreads the edge over one pixel: a centre on the outline gets 0.5, one 0.25
                // outside gets 0.25, and half a pixel inside is full. This needs `sdf` in true
                // pixels; a scaled distance would blur or harden the edge.
                float coverage = std::clamp(0.5f - sdf(vec2(x + 0.5f, y + 0.5f)), 0.f, 1.f);
                if (coverage > 0.f) Blend(x, y, shade, alpha * coverage);
            }
    }
    // `alphaAt` gives the opacity of each pixel directly (glows).
    template <class Alpha>
    void Soft(Alpha alphaAt, float shade) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Clamped because glows may add up to more than 1, as PaintShine does near its
                // centre (up to 1 + 0.4).
                float a = std::clamp(alphaAt(vec2(x + 0.5f, y + 0.5f)), 0.f, 1.f);
                if (a > 0.f) Blend(x, y, shade, a);
            }
    }

    int Width() const { return width; }
    int Height() const { return height; }

private:
    // `a` must lie in 0..1, as outA is not clamped before it is narrowed to a byte.
    void Blend(int x, int y, float shade, float a) {
        uint32_t& p = pixels[y * width + x];
        float dstA = static_cast<float>(p >> 24) / 255.f;
        // One channel stands for all three, since every write below stores the same value in each.
        float dstC = static_cast<float>(p & 0xFF) / 255.f;
        float outA = a + dstA * (1.f - a);
        // Colours are weighted by opacity, then divided by the total to get back to straight
        // alpha. Shade 1 at 0.5 over an opaque 0.6 gives (0.5 + 0.3) / 1 = 0.8.
        float outC = outA > 0.f ? (shade * a + dstC * dstA * (1.f - a)) / outA : 0.f;
        auto c = static_cast<uint8_t>(std::lround(std::clamp(outC, 0.f, 1.f) * 255.f));
        p = engine::SpriteRegistry::Rgba(c, c, c, static_cast<uint8_t>(std::lround(outA * 255.f)));
    }

    uint32_t* pixels;
    int width, height;
};

using interface_paint::Circle;
using interface_paint::Polygon;
using interface_paint::Segment;

// Strokes of a letter in a unit box (x right, y down).
using Strokes = std::vector<std::array<vec2, 2>>;

// `origin` and `size` map the strokes' unit box to pixels, while `radius` is already in pixels, so
// letters of different widths keep the same stroke thickness.
void PaintStrokes(Painter& paint, const Strokes& strokes, vec2 origin, vec2 size, float radius, float shade) {
    auto sdf = [&](vec2 p) {
        // Starts far outside, so an empty list paints nothing. Taking the minimum over all strokes
        // makes them one shape, without visible joins where they meet.
        float d = 1e9f;
        for (const auto& s : strokes)
            d = std::min(d, Segment(p, origin + s[0] * size, origin + s[1] * size, radius));
        return d;
    };
    // Subtracting 4 grows the shape by 4 pixels; it has to be painted before the letter, which
    // then covers all but the rim.
    paint.Fill([&](vec2 p) { return sdf(p) - 4.f; }, 0.45f);  // a dark rim keeps it legible on any ground
    paint.Fill(sdf, shade);
}

void PaintShield(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    std::vector<vec2> outline{{20, 20}, {236, 20}, {236, 130}, {204, 208}, {128, 276}, {52, 208}, {20, 130}};
    paint.Fill([&](vec2 p) { return Polygon(p, outline); }, 0.7f);
    // Adding 14 shrinks the outline by 14 pixels, which leaves the darker fill below showing as a
    // border.
    paint.Fill([&](vec2 p) { return Polygon(p, outline) + 14.f; }, 1.f);
    paint.Fill(
        [&](vec2 p) {
            return std::min(Segment(p, {128, 60}, {128, 220}, 12.f), Segment(p, {70, 112}, {186, 112}, 12.f));
        },
        0.72f);
}

void PaintGlow(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    vec2 c(w * 0.5f, h * 0.5f);
    paint.Soft(
        [&](vec2 p) {
            // Without the limit of 1 the square would rise again outside the circle: a corner, at
            // r = 1.41, would get an alpha of about 0.17. Halfway out it is 0.25.
            float r = std::min(glm::length((p - c) / c), 1.f);
            return (1.f - r) * (1.f - r);
        },
        1.f);
}

void PaintShine(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    vec2 c(w * 0.5f, h * 0.5f);
    paint.Soft(
        [&](vec2 p) {
            vec2 q = (p - c) / c;
            float r = glm::length(q);
            // Besides ending the picture at the circle, this keeps a negative base out of the
            // fractional power below, which would give NaN.
            if (r >= 1.f) return 0.f;
            // The cosine peaks 12 times a turn, one ray every 30 degrees. The sixth power narrows
            // them: 7.5 degrees off a peak 0.5 becomes about 0.016.
            float rays = std::pow(0.5f + 0.5f * std::cos(12.f * std::atan2(q.y, q.x)), 6.f);
            return rays * std::pow(1.f - r, 1.5f) + 0.4f * std::pow(1.f - r, 3.f);
        },
        1.f);
}

void PaintRibbon(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    float W = static_cast<float>(w);
    // The folded tails behind the band, notched at their ends.
    std::vector<vec2> left{{0, 52}, {90, 52}, {90, 128}, {0, 128}, {28, 90}};
    std::vector<vec2> right{{W, 52}, {W - 90, 52}, {W - 90, 128}, {W, 128}, {W - 28, 90}};
    paint.Fill([&](vec2 p) { return Polygon(p, left); }, 0.62f);
    paint.Fill([&](vec2 p) { return Polygon(p, right); }, 0.62f);
    std::vector<vec2> band{{56, 24}, {W - 56, 24}, {W - 56, 108}, {56, 108}};
    // Painted after the tails, so it hides their inner ends between x = 56 and 90 and, mirrored,
    // on the right.
    paint.Fill([&](vec2 p) { return Polygon(p, band); }, 1.f);
    paint.Fill(
        [&](vec2 p) {
            return std::min(Segment(p, {64, 34}, {W - 64, 34}, 2.5f),
                            Segment(p, {64, 98}, {W - 64, 98}, 2.5f));
        },
        0.8f);
}

void PaintCrystal(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    vec2 top{96, 8}, ur{168, 70}, lr{150, 200}, bottom{96, 248}, ll{42, 200}, ul{24, 70}, heart{96, 100};
    // The whole silhouette goes down first because the facets share edges: two half-covered pixels
    // add up to only 0.75 opacity, so the seams would let the background through.
    paint.Fill([&](vec2 p) { return Polygon(p, {top, ur, lr, bottom, ll, ul}); }, 0.8f);
    paint.Fill([&](vec2 p) { return Polygon(p, {top, ur, heart}); }, 1.f);
    paint.Fill([&](vec2 p) { return Polygon(p, {top, heart, ul}); }, 0.9f);
    paint.Fill([&](vec2 p) { return Polygon(p, {ul, heart, bottom, ll}); }, 0.68f);
    paint.Fill([&](vec2 p) { return Polygon(p, {ur, lr, bottom, heart}); }, 0.86f);
}

void PaintWing(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    vec2 root{static_cast<float>(w) - 18.f, h * 0.56f};
    // Feathers fanning up and out to the left from the root, longest on top.
    const int FEATHERS = 6;
    for (int k = 0; k < FEATHERS; ++k) {
        // Runs from 0 to 1 over the feathers, so there must be at least two. The first stands at
        // 115 degrees with length 215 and radius 20, the last at 175 degrees with 125 and 14.
        float t = static_cast<float>(k) / (FEATHERS - 1);
        float angle = glm::radians(115.f + 60.f * t);
        float length = 215.f - 90.f * t;
        float radius = 20.f - 6.f * t;
        // The sine is negated because y grows downwards in the image.
        vec2 end = root + vec2(std::cos(angle), -std::sin(angle)) * length;
        // Alternating shades keep overlapping feathers apart.
        paint.Fill([&](vec2 p) { return Segment(p, root, end, radius); }, k % 2 ? 0.84f : 1.f);
    }
    // Comes last to cover the point where all the feathers meet.
    paint.Fill([&](vec2 p) { return Circle(p, root, 24.f); }, 0.9f);
}

void PaintTrumpet(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    float mid = h * 0.5f;
    paint.Fill([&](vec2 p) { return Segment(p, {22, mid}, {176, mid}, 9.f); }, 0.88f);
    // The bell starts at x = 164, before the tube's end at 176, so the two overlap without a gap.
    paint.Fill(
        [&](vec2 p) {
            return Polygon(p, {{164, mid - 10}, {252, mid - 46}, {252, mid + 46}, {164, mid + 10}});
        },
        1.f);
    paint.Fill([&](vec2 p) { return Segment(p, {246, mid - 44}, {246, mid + 44}, 5.f); }, 0.78f);
    paint.Fill([&](vec2 p) { return Circle(p, {18, mid}, 13.f); }, 0.75f);
}

void PaintBanner(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    float W = static_cast<float>(w), mid = h * 0.5f;
    paint.Fill(
        [&](vec2 p) {
            return Polygon(p,
                           {{0, mid}, {56, 24}, {W - 56, 24}, {W, mid}, {W - 56, h - 24.f}, {56, h - 24.f}});
        },
        0.92f);
    paint.Fill(
        [&](vec2 p) {
            return std::min(Segment(p, {64, 38}, {W - 64, 38}, 3.f),
                            Segment(p, {64, h - 38.f}, {W - 64, h - 38.f}, 3.f));
        },
        1.f);
}

void PaintWaveCaption(uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    const Strokes W{{vec2{0, 0}, vec2{0.25f, 1}},
                    {vec2{0.25f, 1}, vec2{0.5f, 0.35f}},
                    {vec2{0.5f, 0.35f}, vec2{0.75f, 1}},
                    {vec2{0.75f, 1}, vec2{1, 0}}};
    const Strokes A{
        {vec2{0, 1}, vec2{0.5f, 0}}, {vec2{0.5f, 0}, vec2{1, 1}}, {vec2{0.22f, 0.62f}, vec2{0.78f, 0.62f}}};
    const Strokes V{{vec2{0, 0}, vec2{0.5f, 1}}, {vec2{0.5f, 1}, vec2{1, 0}}};
    const Strokes E{{vec2{0, 0}, vec2{0, 1}},
                    {vec2{0, 0}, vec2{1, 0}},
                    {vec2{0, 0.5f}, vec2{0.8f, 0.5f}},
                    {vec2{0, 1}, vec2{1, 1}}};
    float top = 20.f, height = static_cast<float>(h) - 40.f, x = 22.f;
    // The first entry is written as a pair so that the list's type can be deduced from it; the
    // others convert to that type.
    for (auto [strokes, width] : {std::pair{&W, 110.f}, {&A, 78.f}, {&V, 78.f}, {&E, 64.f}}) {
        PaintStrokes(paint, *strokes, {x, top}, {width, height}, 9.f, 1.f);
        // The gap of 26 is twice the stroke radius 9 plus the rim 4, so a letter's rim does not
        // darken its neighbour. The letters start at x = 22, 158, 262 and 366.
        x += width + 26.f;
    }
}

void PaintDigit(int digit, uint32_t* px, int w, int h) {
    Painter paint(px, w, h);
    Strokes strokes =
        StrokesOfDigit(digit, 22.f, static_cast<float>(w) - 22.f, 20.f, static_cast<float>(h) - 20.f);
    // The digit's box was already given in pixels, so origin 0 and size 1 leave the strokes as
    // they are. The insets of 22 and 20 leave room for radius 10 plus the rim of 4.
    PaintStrokes(paint, strokes, {0, 0}, {1, 1}, 10.f, 1.f);
}

}  // namespace

// The number is not checked, and Register adds only 0 to 9, so a longer number needs one sprite
// per digit.
std::string PresentationSprites::Digit(int digit) {
    return "UI/Presentation/Digit" + std::to_string(digit);
}

// Change a size here together with its painter: fixed coordinates do not scale with it.
void PresentationSprites::Register(engine::SpriteRegistry& registry) {
    registry.Register(SHIELD, PaintShield, 256, 288);
    registry.Register(GLOW, PaintGlow, 256, 256);
    registry.Register(SHINE, PaintShine, 256, 256);
    registry.Register(RIBBON, PaintRibbon, 512, 140);
    registry.Register(CRYSTAL, PaintCrystal, 192, 256);
    registry.Register(WING, PaintWing, 256, 256);
    registry.Register(TRUMPET, PaintTrumpet, 256, 128);
    registry.Register(BANNER, PaintBanner, 512, 160);
    registry.Register(WAVE_CAPTION, PaintWaveCaption, 440, 128);
    // Each closure copies `d`, so it keeps its own digit whenever it is called.
    for (int d = 0; d < 10; ++d)
        registry.Register(
            Digit(d), [d](uint32_t* px, int w, int h) { PaintDigit(d, px, w, h); }, 96, 144);
}

}  // namespace velmora
