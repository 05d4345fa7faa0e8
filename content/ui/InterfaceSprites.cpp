/*
 * Paints the interface's sprites in code from signed distance functions, which are negative inside
 * a shape and measured in pixels, with y growing downwards. Each painter wraps its pixel buffer in
 * a Paint and lays shapes over one another, usually a dark outline first and smaller faces on top,
 * so the order of the calls decides what shows. Fill takes one colour, Shade a colour per point
 * and Soft a strength per point. Register leads to RegisterControls, which pairs each sprite name
 * with its painter, size and optional nine-slice border. Greys leave the hue to the image's tint.
 */
#include "content/ui/InterfaceSprites.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "content/meshes/Palette.h"
#include "content/ui/InterfaceSpritesPaint.h"
#include "engine/render/SpriteRegistry.h"

namespace velmora {

namespace {

using namespace interface_paint;

// Nine-slice borders, in sprite pixels (one canvas unit each).
constexpr int BUTTON_BORDER = 32;
// A border has to reach past whatever must not stretch. The panel's outer corner ends at 2 + 28 =
// 30 pixels and its engraved line's at 2 + 13 + 16 = 31, both within 44.
constexpr int PANEL_BORDER = 44;
// Wide enough for the rolls, which end near 53 pixels, and for the browned paper edge, which fades
// out at 34 + 34 = 68.
constexpr int PARCHMENT_BORDER = 96;
constexpr int BAR_BORDER = 24;

const vec4 PARCHMENT_PAPER{0.95f, 0.88f, 0.70f, 1.f};
const vec4 PARCHMENT_EDGE{0.78f, 0.62f, 0.40f, 1.f};
const vec4 IVORY{0.98f, 0.95f, 0.86f, 1.f};
const vec4 NIGHT_BLUE{0.16f, 0.22f, 0.48f, 1.f};

// An S-shaped ramp from 0 at edge0 to 1 at edge1, flat at both ends and clamped outside. Smooth(0,
// 34, 8.5) has t = 0.25 and gives about 0.16. The edges must differ, or the division fails.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A raised, rounded face: the outline, a darker lip below and a face lit from
// above with a gloss across its top. `lip` is the lip's height.
void RaisedFace(Paint& paint, vec2 center, vec2 half, float radius, float lip) {
    paint.Fill([&](vec2 p) { return RoundRect(p, center, half, radius); }, OUTLINE);
    paint.Fill([&](vec2 p) { return RoundRect(p, center, half - 4.f, radius - 4.f); }, Grey(0.5f));
    // The face is moved up by half the lip and shortened by the same amount, so its top stays put
    // and only the bottom uncovers the darker layer. For the 96 pixel button with a lip of 6, the
    // face runs from y = 6 to 84 while the layer beneath reaches 90.
    vec2 faceCenter = center - vec2(0.f, lip * 0.5f);
    vec2 faceHalf = half - vec2(4.f, 4.f + lip * 0.5f);
    float top = faceCenter.y - faceHalf.y, bottom = faceCenter.y + faceHalf.y;
    paint.Shade([&](vec2 p) { return RoundRect(p, faceCenter, faceHalf, radius - 4.f); },
                [&](vec2 p) { return Vertical(p, top, bottom, Grey(0.9f), Grey(0.86f)); });
    // The face stays a little under full brightness so that the gloss shows
    // through the image's tint.
    float glossHeight = std::min(faceHalf.y * 0.5f, 10.f);
    // glossHeight is a half height, so the gloss starts 3 pixels below the face's top and is at
    // most 20 tall, however high the button is.
    vec2 glossCenter{faceCenter.x, top + 3.f + glossHeight};
    vec2 glossHalf{faceHalf.x - 6.f, glossHeight};
    paint.Shade([&](vec2 p) { return RoundRect(p, glossCenter, glossHalf, glossHeight); },
                [&](vec2 p) {
                    return Vertical(p, glossCenter.y - glossHalf.y, glossCenter.y + glossHalf.y,
                                    Grey(1.f, 0.9f), Grey(1.f, 0.f));
                });
}

// The same for a round button.
void RaisedDisc(Paint& paint, vec2 center, float radius, float lip) {
    paint.Fill([&](vec2 p) { return Circle(p, center, radius); }, OUTLINE);
    paint.Fill([&](vec2 p) { return Circle(p, center, radius - 4.f); }, Grey(0.5f));
    // As in RaisedFace, the face rises and shrinks by half the lip. The pause button has radius 62
    // and lip 8, so its face has radius 54 and leaves 8 pixels of lip at the bottom and none at
    // the top.
    vec2 face = center - vec2(0.f, lip * 0.5f);
    float r = radius - 4.f - lip * 0.5f;
    paint.Shade([&](vec2 p) { return Circle(p, face, r); },
                [&](vec2 p) { return Vertical(p, face.y - r, face.y + r, Grey(0.84f), Grey(0.64f)); });
    vec2 gloss = face - vec2(0.f, r * 0.45f);
    vec2 radii{r * 0.7f, r * 0.38f};
    paint.Shade([&](vec2 p) { return Ellipse(p, gloss, radii); },
                [&](vec2 p) {
                    return Vertical(p, gloss.y - radii.y, gloss.y + radii.y, Grey(1.f, 0.6f), Grey(1.f, 0.f));
                });
}

void PaintButton(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    // Half the image less 2 keeps the outline two pixels clear of the image's edge.
    RaisedFace(paint, paint.Center(), paint.Center() - 2.f, 24.f, 6.f);
}

void PaintPanel(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center(), half = c - 2.f;
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half, 28.f); }, OUTLINE);
    // The corner radius shrinks by the same 5 pixels as the size, which keeps the outline equally
    // thick around the corners.
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 5.f, 23.f); },
                [&](vec2 p) { return Vertical(p, 0.f, paint.H(), Grey(1.f, 0.9f), Grey(0.82f, 0.9f)); });
    // An engraved line a little inside the edge.
    paint.Fill([&](vec2 p) { return std::abs(RoundRect(p, c, half - 13.f, 16.f)) - 1.5f; }, Grey(1.f));
}

void PaintParchment(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    const float W = paint.W(), H = paint.H();
    const float ROLL = 26.f;  // the rolls' half width
    vec2 c = paint.Center();
    // On the 256 pixel sprite the paper spans x = 34 to 222 and the rolls are centred on 32 and
    // 224, so the rolls, painted later, cover the paper's side edges.
    vec2 paperHalf{c.x - ROLL - 8.f, c.y - 16.f};
    auto paper = [&](vec2 p) { return RoundRect(p, c, paperHalf, 8.f); };
    paint.Fill(paper, OUTLINE);
    // Browner towards the edges, as old paper is.
    paint.Shade(
        [&](vec2 p) { return paper(p) + 3.f; },
        [&](vec2 p) { return glm::mix(PARCHMENT_EDGE, PARCHMENT_PAPER, Smooth(0.f, 34.f, -paper(p))); });
    for (float x : {ROLL + 6.f, W - ROLL - 6.f}) {
        vec2 rc{x, c.y};
        vec2 rollHalf{ROLL * 0.8f, c.y - 14.f};
        auto roll = [&](vec2 p) { return RoundRect(p, rc, rollHalf, 10.f); };
        paint.Fill(roll, OUTLINE);
        // A cylinder: lit along its middle, dark at its sides.
        paint.Shade([&](vec2 p) { return roll(p) + 3.f; },
                    [&](vec2 p) {
                        // The brightest line lies 4 pixels left of the roll's middle. At the right
                        // side t is about 1.19, so its square needs the clamp to keep the mix in
                        // range.
                        float t = std::abs(p.x - rc.x + 4.f) / rollHalf.x;
                        return glm::mix(PARCHMENT_PAPER, PARCHMENT_EDGE * 0.8f, std::clamp(t * t, 0.f, 1.f));
                    });
        // These heights are the ends of the roll, so each knob caps one end. Painting the knobs
        // after the roll puts them on top.
        for (float y : {14.f, H - 14.f}) {
            vec2 knob{x, y};
            paint.Fill([&](vec2 p) { return Circle(p, knob, 13.f); }, OUTLINE);
            paint.Shade([&](vec2 p) { return Circle(p, knob, 10.f); },
                        [&](vec2 p) {
                            return Radial(p, knob - vec2(3.f), 13.f, glm::mix(palette::GOLD, vec4(1.f), 0.5f),
                                          palette::Shade(palette::GOLD, 0.6f));
                        });
        }
    }
}

void PaintBarBack(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center(), half = c - 1.f;
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half, 12.f); }, OUTLINE);
    // A groove: shadowed under its top edge.
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 4.f, 8.f); },
                [&](vec2 p) { return Vertical(p, 4.f, paint.H() - 4.f, Grey(0.45f), Grey(1.f)); });
}

void PaintBarFill(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    const float H = paint.H();
    // A constant -1 counts as inside everywhere, so the whole image is painted with no outline or
    // rounded corners.
    paint.Shade([](vec2) { return -1.f; },
                [&](vec2 p) {
                    float t = p.y / H;
                    // Bands from top to bottom: a dim edge, a bright part, a fade and a dark foot.
                    // The divisors below are the widths of their bands, 0.4 - 0.12 = 0.28 and 0.9
                    // - 0.4 = 0.5, so change them together with the limits. Halfway down the fade,
                    // at t = 0.65, the grey is 0.77.
                    if (t < 0.12f) return Grey(0.8f);
                    if (t < 0.4f) return glm::mix(Grey(1.f), Grey(0.92f), (t - 0.12f) / 0.28f);
                    if (t > 0.9f) return Grey(0.5f);
                    return glm::mix(Grey(0.88f), Grey(0.66f), (t - 0.4f) / 0.5f);
                });
    // The gloss along the top.
    paint.Fill([&](vec2 p) { return std::abs(p.y - H * 0.22f) - H * 0.05f; }, Grey(1.f, 0.8f));
}

void PaintSwitchBack(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center(), half = c - 2.f;
    // A corner radius equal to the half height turns the rectangle into a pill.
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half, half.y); }, OUTLINE);
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 5.f, half.y - 5.f); },
                [&](vec2 p) { return Vertical(p, 5.f, paint.H() - 5.f, Grey(0.5f), Grey(1.f)); });
}

void PaintSwitchKnob(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    // The radius comes from the width alone, so the sprite has to be square. At 96 pixels it is
    // 46, and the layers below end at 46, 42 and 33, leaving a gold rim 9 pixels wide.
    float r = c.x - 2.f;
    paint.Fill([&](vec2 p) { return Circle(p, c, r); }, OUTLINE);
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 4.f); },
                [&](vec2 p) {
                    return Vertical(p, c.y - r, c.y + r, glm::mix(palette::GOLD, vec4(1.f), 0.35f),
                                    palette::Shade(palette::GOLD, 0.55f));
                });
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 13.f); },
                [&](vec2 p) { return Vertical(p, c.y - r, c.y + r, IVORY, palette::Shade(IVORY, 0.78f)); });
    paint.Fill(
        [&](vec2 p) {
            return Ellipse(p, c - vec2(6.f, 12.f), {14.f, 8.f});
        },
        WithAlpha(vec4(1.f), 0.7f));
}

// A round button with a gold rim and a night-blue face, for the sound and music switches.
void RimmedDisc(Paint& paint) {
    vec2 c = paint.Center();
    float r = c.x - 2.f;
    paint.Fill([&](vec2 p) { return Circle(p, c, r); }, OUTLINE);
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 4.f); },
                [&](vec2 p) {
                    return Vertical(p, c.y - r, c.y + r, glm::mix(palette::GOLD, vec4(1.f), 0.4f),
                                    palette::Shade(palette::GOLD, 0.55f));
                });
    // A second dark disc separates rim from face: gold shows between r - 4 and r - 12, then 3
    // pixels of outline before the blue begins at r - 15.
    paint.Fill([&](vec2 p) { return Circle(p, c, r - 12.f); }, OUTLINE);
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 15.f); },
                [&](vec2 p) {
                    return Radial(p, c - vec2(0.f, r * 0.4f), r * 1.3f,
                                  glm::mix(NIGHT_BLUE, palette::ARCANE, 0.35f),
                                  palette::Shade(NIGHT_BLUE, 0.55f));
                });
}

// A glyph in ivory with a dark rim around it.
template <class Sdf>
void Glyph(Paint& paint, Sdf sdf) {
    // Subtracting 4 grows the glyph by 4 pixels. This larger copy must come first, or it would
    // cover the ivory.
    paint.Fill([&](vec2 p) { return sdf(p) - 4.f; }, OUTLINE);
    paint.Shade(sdf, [&](vec2 p) { return Vertical(p, 0.f, paint.H(), IVORY, palette::Shade(IVORY, 0.8f)); });
}

// Points in front of `center` within `degrees` of the +x axis: negative inside.
float Wedge(vec2 p, vec2 center, float degrees) {
    // `degrees` is the half angle, and the absolute value mirrors the test across the x axis. With
    // 48 degrees, a point 10 to the right gives -7.4 and lies inside, while one 10 below gives 6.7
    // and lies outside.
    vec2 q = p - center;
    float a = glm::radians(degrees);
    return std::abs(q.y) * std::cos(a) - q.x * std::sin(a);
}

void PaintSound(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    RimmedDisc(paint);
    // The glyph is laid out on a 128 pixel grid with its origin at the centre; `s` scales it to
    // the real sprite size.
    const float s = paint.W() / 128.f;
    vec2 c = paint.Center();
    auto at = [&](float x, float y) { return c + vec2(x, y) * s; };
    std::vector<vec2> speaker{at(-34, -12), at(-18, -12), at(2, -30), at(2, 30), at(-18, 12), at(-34, 12)};
    vec2 waves = at(2, 0);
    Glyph(paint, [&](vec2 p) {
        // Taking the smaller distance joins shapes and taking the larger one keeps only their
        // overlap. Each sound wave is thus a ring cut down to the wedge, then joined to the
        // speaker.
        float d = Polygon(p, speaker);
        for (float r : {14.f, 28.f})
            d = std::min(d, std::max(Ring(p, waves, r * s, 6.f * s), Wedge(p, waves, 48.f)));
        return d;
    });
}

void PaintMusic(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    RimmedDisc(paint);
    const float s = paint.W() / 128.f;
    vec2 c = paint.Center();
    auto at = [&](float x, float y) { return c + vec2(x, y) * s; };
    std::vector<vec2> beam{at(-12, -28), at(26, -36), at(26, -24), at(-12, -16)};
    Glyph(paint, [&](vec2 p) {
        float d = Polygon(p, beam);
        d = std::min(d, Segment(p, at(-12, -26), at(-12, 20), 3.5f * s));
        d = std::min(d, Segment(p, at(26, -34), at(26, 12), 3.5f * s));
        // The note heads reach under their stems: this one spans x = -33 to -9 around the stem at
        // -12, the next 5 to 29 around the stem at 26.
        d = std::min(d, Ellipse(p, at(-21, 22), vec2(12.f, 9.f) * s));
        d = std::min(d, Ellipse(p, at(17, 14), vec2(12.f, 9.f) * s));
        return d;
    });
}

void PaintPause(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    RaisedDisc(paint, c, c.x - 2.f, 8.f);
    const float s = paint.W() / 128.f;
    auto bars = [&](vec2 p) {
        // The bars sit 4 above the centre because RaisedDisc, given a lip of 8, lifts the face by
        // half of it.
        return std::min(RoundRect(p, c + vec2(-14.f, -4.f) * s, vec2(8.f, 24.f) * s, 4.f * s),
                        RoundRect(p, c + vec2(14.f, -4.f) * s, vec2(8.f, 24.f) * s, 4.f * s));
    };
    paint.Fill([&](vec2 p) { return bars(p) - 3.f; }, OUTLINE);
    paint.Fill(bars, Grey(1.f));
}

void PaintChestSlot(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center(), half = c - 2.f;
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half, 26.f); }, OUTLINE);
    // Inset and corner radius both shrink by 4, so the outline keeps its width in the corners.
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 4.f, 22.f); },
                [&](vec2 p) { return Vertical(p, 0.f, paint.H(), Grey(1.f, 0.95f), Grey(0.85f, 0.95f)); });
    // The hollow the chest sits in, in shadow under its top edge.
    paint.Shade(
        [&](vec2 p) { return RoundRect(p, c, half - 14.f, 14.f); },
        [&](vec2 p) { return Vertical(p, 16.f, paint.H() - 16.f, Grey(0.35f, 0.9f), Grey(0.7f, 0.9f)); });
    // Two columns by two rows put a stud in each corner of the rim.
    for (float x : {13.f, paint.W() - 13.f})
        for (float y : {13.f, paint.H() - 13.f})
            paint.Fill([&](vec2 p) { return Circle(p, {x, y}, 3.5f); }, Grey(1.f));
}

// The spell buttons' disc, shared by their ring, cooldown and lock.
float SpellDisc(vec2 p, const Paint& paint) {
    // Sized by the image's width, so the cooldown and the lock, which both call this, cover the
    // same area when drawn at the same size.
    return Circle(p, paint.Center(), paint.W() * 0.48f);
}

void PaintSkillSelect(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    // The ring lies on the edge of the spell button (drawn 220 over the button's 190).
    const float r = paint.W() * 0.455f, thickness = paint.W() * 0.06f;
    // Drawn 220 wide, the band runs from 0.425 * 220 = 93.5 to 0.485 * 220 = 106.7 from the
    // centre, so it covers the button's edge at 190 / 2 = 95.
    paint.Outlined([&](vec2 p) { return Ring(p, c, r, thickness); }, 3.f,
                   [&](vec2 p) {
                       return Vertical(p, c.y - r, c.y + r, glm::mix(palette::GOLD, vec4(1.f), 0.45f),
                                       palette::Shade(palette::GOLD, 0.6f));
                   });
    // Four small diamonds, north, east, south and west.
    for (int k = 0; k < 4; ++k) {
        float a = glm::radians(90.f * static_cast<float>(k));
        // `d` points outwards and `n` across it. With y downwards, k = 0 gives (0, -1), which is
        // north, and k = 1 gives (1, 0), east. Each gem is 12 long and 8 wide to either side of
        // its middle on the ring.
        vec2 d{std::sin(a), -std::cos(a)}, n{-d.y, d.x};
        vec2 m = c + d * r;
        std::vector<vec2> gem{m + d * 12.f, m + n * 8.f, m - d * 12.f, m - n * 8.f};
        paint.Fill([&](vec2 p) { return Polygon(p, gem) - 2.5f; }, OUTLINE);
        paint.Fill([&](vec2 p) { return Polygon(p, gem); }, glm::mix(palette::GOLD, vec4(1.f), 0.6f));
    }
}

void PaintSkillSelectGlow(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    const float peak = paint.W() * 0.39f, reach = paint.W() * 0.5f;
    paint.Soft(
        [&](vec2 p) {
            float r = glm::length(p - c);
            if (r >= reach) return 0.f;
            // Both factors are 1 at the peak, so the halves meet without a seam. The sixth power
            // keeps the middle nearly clear: halfway to the peak the strength is 1/64. Outwards it
            // eases to zero at `reach`.
            float inside = r < peak ? std::pow(r / peak, 6.f) : 1.f;
            float outside = r > peak ? 1.f - Smooth(peak, reach, r) : 1.f;
            return inside * outside;
        },
        Grey(1.f));
}

void PaintSkillCooldown(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    paint.Fill([&](vec2 p) { return SpellDisc(p, paint); }, Grey(1.f));
}

void PaintLock(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    paint.Fill([&](vec2 p) { return SpellDisc(p, paint); }, Grey(1.f, 0.55f));
    const float s = paint.W() / 192.f;
    vec2 c = paint.Center();
    auto at = [&](float x, float y) { return c + vec2(x, y) * s; };
    auto lock = [&](vec2 p) {
        // The half plane keeps the part of the ring above y = -10, forming the arch. The legs
        // start at -14, overlapping it, and their radius of 5.5 is half the ring's thickness, so
        // the joints do not show.
        float shackle = std::max(Ring(p, at(0, -14), 22.f * s, 11.f * s), p.y - at(0, -10).y);
        shackle = std::min(shackle, Segment(p, at(-22, -14), at(-22, 6), 5.5f * s));
        shackle = std::min(shackle, Segment(p, at(22, -14), at(22, 6), 5.5f * s));
        float body = RoundRect(p, at(0, 22), vec2(38.f, 30.f) * s, 8.f * s);
        float keyhole = std::min(Circle(p, at(0, 16), 7.f * s), Segment(p, at(0, 16), at(0, 34), 3.5f * s));
        // The keyhole is cut from the body before the shackle is joined, and the dimmed disc shows
        // through it.
        return std::min(shackle, Subtract(body, keyhole));
    };
    paint.Fill(lock, Grey(1.f));
}

void PaintBadge(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    // A rosette, wider than tall so it fills the badge.
    vec2 scale{paint.W() / paint.H(), 1.f};
    float outer = c.y - 2.f;
    // The star is built as a round one about the origin, and `sdf` squeezes each point into that
    // space. At 128 by 100 the scale is 1.28, so an outer radius of 48 becomes about 61 sideways,
    // and the 4 pixel inset below about 5.
    std::vector<vec2> star = StarPoints({0.f, 0.f}, outer, outer * 0.84f, 16);
    auto seal = [&](vec2 p) { return Polygon(p, star); };
    auto sdf = [&](vec2 p) { return seal((p - c) / scale); };
    paint.Fill(sdf, OUTLINE);
    paint.Shade([&](vec2 p) { return sdf(p) + 4.f; },
                [&](vec2 p) { return Vertical(p, 0.f, paint.H(), Grey(1.f), Grey(0.7f)); });
    // The absolute distance less 1.5 keeps only points near the ellipse's edge, which turns a
    // filled shape into a thin line.
    paint.Fill([&](vec2 p) { return std::abs(Ellipse(p, c, vec2(outer * 0.72f) * scale)) - 1.5f; },
               Grey(0.55f));
}

void PaintVignette(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    // Dividing by the centre makes the middle of each side 1 and the corners about 1.41. The image
    // is clear up to 0.55, around 0.59 strong at the middle of a side and full in the corners.
    paint.Soft([&](vec2 p) { return Smooth(0.55f, 1.35f, glm::length((p - c) / c)); }, Grey(1.f));
}

void PaintGlow(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    paint.Soft(
        [&](vec2 p) {
            // Corners lie beyond 1, and a negative base with the power 1.6 would give NaN, hence
            // the limit. On a wide image the normalised distance makes the glow an ellipse.
            float r = std::min(glm::length((p - c) / c), 1.f);
            return std::pow(1.f - r, 1.6f);
        },
        Grey(1.f));
}

void PaintShine(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    paint.Soft(
        [&](vec2 p) {
            vec2 q = (p - c) / c;
            float r = glm::length(q);
            // Returning early also keeps the fractional power below from getting a negative base.
            if (r >= 1.f) return 0.f;
            // The cosine peaks ten times around the circle, giving ten rays, and the fifth power
            // narrows them. The second term of the sum is a round core: at half radius a ray has
            // about 0.44 and the gap between rays only 0.06.
            float rays = std::pow(0.5f + 0.5f * std::cos(10.f * std::atan2(q.y, q.x)), 5.f);
            return rays * std::pow(1.f - r, 1.4f) + std::pow(1.f - r, 4.f);
        },
        Grey(1.f));
}

void PaintLoadingBackground(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    paint.Shade([](vec2) { return -1.f; },
                [&](vec2 p) { return Radial(p, c, glm::length(c), Grey(1.f), Grey(0.3f)); });
    // A faint circle of runes behind the title.
    const float r = paint.H() * 0.42f;
    paint.Fill([&](vec2 p) { return Ring(p, c, r, 2.f); }, Grey(1.f, 0.25f));
    paint.Fill([&](vec2 p) { return Ring(p, c, r * 0.9f, 1.f); }, Grey(1.f, 0.2f));
    // The star's outer radius equals the inner ring's, so its six points touch that ring.
    std::vector<vec2> star = StarPoints(c, r * 0.9f, r * 0.52f, 6);
    paint.Fill([&](vec2 p) { return std::abs(Polygon(p, star)) - 1.f; }, Grey(1.f, 0.15f));
}

}  // namespace

// Builds the registry name, so 3 gives "UI/Digits/3". The number is not checked against 0 to 9.
std::string InterfaceSprites::Digit(int digit) {
    return "UI/Digits/" + std::to_string(digit);
}

void InterfaceSprites::Register(engine::SpriteRegistry& registry) {
    RegisterControls(registry);
    RegisterIcons(registry);
}

void InterfaceSprites::RegisterControls(engine::SpriteRegistry& registry) {
    // Painters that take a disc's radius from half the width, such as the knob, sound, music and
    // pause ones, need equal width and height here. A border given as the last argument must match
    // the painter's corner sizes, so adjust both together.
    AddOnce(registry, BUTTON, PaintButton, 96, 96, BUTTON_BORDER);
    AddOnce(registry, PANEL, PaintPanel, 128, 128, PANEL_BORDER);
    AddOnce(registry, PARCHMENT, PaintParchment, 256, 256, PARCHMENT_BORDER);
    AddOnce(registry, BAR_BACK, PaintBarBack, 64, 64, BAR_BORDER);
    AddOnce(registry, BAR_FILL, PaintBarFill, 32, 40);
    AddOnce(registry, SWITCH_BACK, PaintSwitchBack, 200, 90);
    AddOnce(registry, SWITCH_KNOB, PaintSwitchKnob, 96, 96);
    AddOnce(registry, SOUND, PaintSound, 128, 128);
    AddOnce(registry, MUSIC, PaintMusic, 128, 128);
    AddOnce(registry, PAUSE, PaintPause, 128, 128);
    AddOnce(registry, CHEST_SLOT, PaintChestSlot, 144, 144);
    AddOnce(registry, SKILL_SELECT, PaintSkillSelect, 224, 224);
    AddOnce(registry, SKILL_SELECT_GLOW, PaintSkillSelectGlow, 256, 256);
    AddOnce(registry, SKILL_COOLDOWN, PaintSkillCooldown, 192, 192);
    AddOnce(registry, LOCK, PaintLock, 192, 192);
    AddOnce(registry, BADGE, PaintBadge, 128, 100);
    AddOnce(registry, VIGNETTE, PaintVignette, 256, 256);
    AddOnce(registry, GLOW, PaintGlow, 256, 64);
    AddOnce(registry, SHINE, PaintShine, 256, 256);
    AddOnce(registry, LOADING_BACKGROUND, PaintLoadingBackground, 512, 288);
}

}  // namespace velmora
