/*
 * Paints small interface pictures from distance functions and registers them as named sprites. A
 * painter wraps the pixel buffer in a Paint and lays shapes from back to front, so a later call
 * covers an earlier one. The functions are negative inside a shape: std::min joins shapes,
 * std::max cuts one by another, subtracting a number widens a shape and adding one shrinks it. The
 * spell symbols take a Frame and Tones, so one drawing serves both grey icons and coloured cards.
 * RegisterIcons ties the painters to their sprite names and sizes.
 */
#include "content/ui/InterfaceSprites.h"

// The icons: coin, mana orb and crystal, the spell buttons, the chests of the
// chest slots, the menu digits, the skill cards of the upgrade store and the
// magic missile's skin icons.
#include <array>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <glm/trigonometric.hpp>

#include "content/meshes/Palette.h"
#include "content/templates/LootSettings.h"
#include "content/templates/ProjectileSettings.h"
#include "content/ui/DigitStrokes.h"
#include "content/ui/InterfaceSpritesPaint.h"
#include "core/SpellTable.h"
#include "engine/render/SpriteRegistry.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace {

using namespace interface_paint;

// A shape drawn in unit coordinates (-1..1 across, y down) around a centre.
struct Frame {
    vec2 Center;
    // Pixels per unit, so half the width of the unit box. With Center (64, 64) and Size 50,
    // At(0.5, -0.4) gives (89, 44).
    float Size;
    vec2 At(float x, float y) const { return Center + vec2(x, y) * Size; }
    std::vector<vec2> Points(std::initializer_list<vec2> unit) const {
        std::vector<vec2> out;
        out.reserve(unit.size());
        for (vec2 u : unit)
            out.push_back(Center + u * Size);
        return out;
    }
};

// A four-pointed sparkle.
float Sparkle(vec2 p, vec2 center, float size) {
    // The inner radius is 0.28 of the outer one, which makes the four points thin; a larger share
    // would turn the sparkle into a diamond.
    return Polygon(p, StarPoints(center, size, size * 0.28f, 4));
}

// --- the spells' symbols, in any tones ---

void MissileSymbol(Paint& paint, Frame f, const Tones& t) {
    vec2 orb = f.At(0.28f, -0.28f), tip = f.At(-0.8f, 0.8f);
    const float r = 0.3f * f.Size;
    // The tail runs along the down-left diagonal, so (1, 1) normalized is perpendicular to it.
    // Offsetting the orb's centre by r along n both ways makes the tail exactly as wide as the orb
    // where they meet.
    vec2 n = glm::normalize(vec2(1.f, 1.f));
    std::vector<vec2> tail{orb + n * r, tip, orb - n * r};
    auto sparkles = [&](vec2 p) {
        return std::min(Sparkle(p, f.At(-0.5f, -0.5f), 0.26f * f.Size),
                        Sparkle(p, f.At(0.62f, 0.5f), 0.2f * f.Size));
    };
    auto all = [&](vec2 p) { return std::min({Polygon(p, tail), Circle(p, orb, r), sparkles(p)}); };
    // The outline is the union of all parts grown by 0.07 of the size and painted first. The parts
    // then cover its inside, which leaves a dark rim around the whole symbol and no line between
    // tail and orb.
    paint.Fill([&](vec2 p) { return all(p) - 0.07f * f.Size; }, OUTLINE);
    // The blend runs from 0 at the orb's centre to 1 at the tip, so the tail darkens as it
    // narrows. The orb is painted afterwards and hides the tail's wide end.
    paint.Shade(
        [&](vec2 p) { return Polygon(p, tail); },
        [&](vec2 p) { return glm::mix(t.Mid, t.Dark, glm::length(p - orb) / glm::length(tip - orb)); });
    paint.Fill([&](vec2 p) { return Circle(p, orb, r); }, t.Mid);
    paint.Fill([&](vec2 p) { return Circle(p, orb - vec2(0.05f, 0.05f) * f.Size, r * 0.68f); }, t.Light);
    paint.Fill(sparkles, t.Light);
}

void FireballSymbol(Paint& paint, Frame f, const Tones& t) {
    vec2 c = f.At(-0.18f, 0.22f);
    // d points up and to the right, since y grows downwards, and n is d turned by a right angle.
    // The tongues are laid out along these two axes.
    vec2 d = glm::normalize(vec2(1.f, -1.f)), n{-d.y, d.x};
    // Builds a flame as a ball with three tongues, the side ones reaching 0.74 as far as the
    // middle one. With r 0.48 and reach 1.15 the side tips lie 0.851 along d and 0.432 to either
    // side, in units of the frame's size.
    auto flame = [&](float r, float reach) {
        r *= f.Size;
        reach *= f.Size;
        std::vector<vec2> main{c + n * r, c + d * reach, c - n * r};
        std::vector<vec2> left{c + n * r, c + d * reach * 0.74f + n * r * 0.9f, c + d * r * 0.6f};
        std::vector<vec2> right{c - n * r, c + d * reach * 0.74f - n * r * 0.9f, c + d * r * 0.6f};
        // Copies its captures, because r, reach and the three polygons belong to the call that
        // builds the flame and are gone once it returns.
        return [=](vec2 p) {
            return std::min({Circle(p, c, r), Polygon(p, main), Polygon(p, left), Polygon(p, right)});
        };
    };
    auto outer = flame(0.48f, 1.15f);
    auto inner = flame(0.28f, 0.72f);
    paint.Fill([&](vec2 p) { return outer(p) - 0.07f * f.Size; }, OUTLINE);
    // The divisor repeats the outer flame's reach of 1.15, so the blend arrives at the dark tone
    // just at the tip of the middle tongue. Change both together.
    paint.Shade(outer,
                [&](vec2 p) { return glm::mix(t.Mid, t.Dark, glm::length(p - c) / (1.15f * f.Size)); });
    paint.Fill(inner, t.Light);
}

void SpearSymbol(Paint& paint, Frame f, const Tones& t) {
    vec2 d = glm::normalize(vec2(1.f, -1.f)), n{-d.y, d.x};
    vec2 butt = f.At(-0.74f, 0.74f), base = f.At(0.1f, -0.1f);
    // The head's back lies 0.08 behind base, where the shaft ends, so the head, painted after the
    // shaft, covers the joint.
    vec2 tip = base + d * 0.86f * f.Size, back = base - d * 0.08f * f.Size;
    vec2 wingA = base + (d * 0.22f + n * 0.26f) * f.Size, wingB = base + (d * 0.22f - n * 0.26f) * f.Size;
    vec2 fletch = butt + d * 0.16f * f.Size;
    std::vector<vec2> head{tip, wingA, back, wingB};
    std::vector<vec2> vanes{fletch + d * 0.1f * f.Size, fletch + (n * 0.24f - d * 0.12f) * f.Size,
                            fletch - d * 0.16f * f.Size, fletch - (n * 0.24f + d * 0.12f) * f.Size};
    auto shaft = [&](vec2 p) { return Segment(p, butt, base, 0.075f * f.Size); };
    auto all = [&](vec2 p) { return std::min({Polygon(p, head), Polygon(p, vanes), shaft(p)}); };
    paint.Fill([&](vec2 p) { return all(p) - 0.07f * f.Size; }, OUTLINE);
    paint.Fill(shaft, t.Dark);
    paint.Fill([&](vec2 p) { return Polygon(p, vanes); }, t.Mid);
    paint.Fill([&](vec2 p) { return Polygon(p, head); }, t.Mid);
    // Repaints the half of the head on wingA's side of the axis in the light tone; the other half
    // keeps the middle tone, and the edge between them reads as a ridge.
    paint.Fill([&](vec2 p) { return Polygon(p, {tip, wingA, back}); }, t.Light);
}

void BoltSymbol(Paint& paint, Frame f, const Tones& t) {
    std::vector<vec2> bolt = f.Points({{0.1f, -0.4f},
                                       {-0.3f, 0.18f},
                                       {-0.04f, 0.18f},
                                       {-0.24f, 0.88f},
                                       {0.38f, 0.0f},
                                       {0.1f, 0.0f},
                                       {0.32f, -0.4f}});
    auto cloud = [&](vec2 p) {
        return std::min({Circle(p, f.At(-0.4f, -0.42f), 0.26f * f.Size),
                         Circle(p, f.At(0.f, -0.56f), 0.34f * f.Size),
                         Circle(p, f.At(0.4f, -0.42f), 0.26f * f.Size),
                         RoundRect(p, f.At(0.f, -0.3f), vec2(0.64f, 0.14f) * f.Size, 0.14f * f.Size)});
    };
    paint.Fill([&](vec2 p) { return std::min(Polygon(p, bolt), cloud(p)) - 0.07f * f.Size; }, OUTLINE);
    paint.Fill([&](vec2 p) { return Polygon(p, bolt); }, t.Light);
    // The bolt starts at y -0.4, inside the cloud, so the cloud is painted over its upper end.
    // This second outline separates the two; at 0.05 it stays within the 0.07 rim painted first.
    paint.Fill([&](vec2 p) { return cloud(p) - 0.05f * f.Size; }, OUTLINE);
    // These are the cloud's own limits: the middle circle's top is at -0.56 - 0.34 = -0.9 and the
    // base's lower edge at -0.3 + 0.14 = -0.16. Moving either shape means changing them too, or
    // the gradient no longer spans the cloud.
    float top = f.At(0.f, -0.9f).y, bottom = f.At(0.f, -0.16f).y;
    paint.Shade(cloud, [&](vec2 p) { return Vertical(p, top, bottom, t.Light, t.Dark); });
}

void CrystalSymbol(Paint& paint, Frame f, const Tones& t) {
    vec2 top = f.At(0.f, -0.95f), ur = f.At(0.62f, -0.4f), lr = f.At(0.46f, 0.5f), bottom = f.At(0.f, 0.95f),
         ll = f.At(-0.46f, 0.5f), ul = f.At(-0.62f, -0.4f), heart = f.At(0.f, -0.18f);
    // The four facets below all meet at heart and together fill this hexagon. They run from light
    // at the upper right to dark at the lower left; a moved corner has to stay shared between its
    // facets, or the outline colour shows through the gap.
    std::vector<vec2> gem{top, ur, lr, bottom, ll, ul};
    paint.Fill([&](vec2 p) { return Polygon(p, gem) - 0.07f * f.Size; }, OUTLINE);
    paint.Fill([&](vec2 p) { return Polygon(p, {ul, heart, bottom, ll}); }, t.Dark);
    paint.Fill([&](vec2 p) { return Polygon(p, {ur, lr, bottom, heart}); }, t.Mid);
    paint.Fill([&](vec2 p) { return Polygon(p, {top, heart, ul}); }, glm::mix(t.Light, t.Mid, 0.4f));
    paint.Fill([&](vec2 p) { return Polygon(p, {top, ur, heart}); }, t.Light);
    // Pure white and not one of the tones, so the glint stays white in the coloured versions as
    // well.
    paint.Fill([&](vec2 p) { return Sparkle(p, f.At(-0.16f, -0.5f), 0.2f * f.Size); }, vec4(1.f));
}

// The spell buttons' symbols, by SkillEnum.
using SymbolPainter = void (*)(Paint&, Frame, const Tones&);
constexpr SymbolPainter SPELL_SYMBOLS[] = {MissileSymbol, FireballSymbol, SpearSymbol, BoltSymbol};
// Checks only the count, not the order: the entries must follow SkillEnum's values, because
// SpellSymbol uses the value as an index without a range check.
static_assert(std::size(SPELL_SYMBOLS) == SKILL_COUNT, "a symbol per spell");

void SpellSymbol(Paint& paint, SkillEnum skill, Frame f, const Tones& t) {
    SPELL_SYMBOLS[static_cast<size_t>(skill)](paint, f, t);
}

// --- HUD icons, in greys for the images' tints ---

// A spell button: a rimmed disc, dark inside so that the spell's symbol stands out.
void PaintSpellButton(SkillEnum skill, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    // The other radii follow from this one. At a width of 192, r is 92.16, the inner disc about
    // 76.5 and the symbol's unit about 53.5 pixels.
    const float r = paint.W() * 0.48f;
    paint.Fill([&](vec2 p) { return Circle(p, c, r); }, OUTLINE);
    // Shrinking the disc by 4 pixels leaves that much of the outline visible. The inner disc does
    // the same with 3, which draws the dark line between the rim and the face.
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 4.f); },
                [&](vec2 p) { return Vertical(p, c.y - r, c.y + r, Grey(1.f), Grey(0.66f)); });
    const float inner = r * 0.83f;
    paint.Fill([&](vec2 p) { return Circle(p, c, inner); }, OUTLINE);
    paint.Shade([&](vec2 p) { return Circle(p, c, inner - 3.f); },
                [&](vec2 p) {
                    // The bright spot sits 0.3 of the inner radius above the centre, so the face
                    // looks lit from above.
                    return Radial(p, c - vec2(0.f, inner * 0.3f), inner * 1.2f, Grey(0.6f), Grey(0.26f));
                });
    SpellSymbol(paint, skill, {c, inner * 0.7f}, {Grey(1.f), Grey(0.84f), Grey(0.62f)});
}

// The rim is shaded light to dark downwards and the face dark to light, and that reversal makes
// the face look sunk. The star's shadow is the same star 3 pixels lower, painted first. At a width
// of 128, r is 62, the face's radius about 45.9 and the star's points reach about 28.5.
void PaintCoin(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    const float r = c.x - 2.f;
    paint.Fill([&](vec2 p) { return Circle(p, c, r); }, OUTLINE);
    paint.Shade([&](vec2 p) { return Circle(p, c, r - 4.f); },
                [&](vec2 p) { return Vertical(p, c.y - r, c.y + r, Grey(1.f), Grey(0.62f)); });
    // The face, sunk inside the rim, and a raised star.
    paint.Shade([&](vec2 p) { return Circle(p, c, r * 0.74f); },
                [&](vec2 p) { return Vertical(p, c.y - r, c.y + r, Grey(0.7f), Grey(0.95f)); });
    std::vector<vec2> star = StarPoints(c, r * 0.46f, r * 0.2f, 5);
    std::vector<vec2> shadow = StarPoints(c + vec2(0.f, 3.f), r * 0.46f, r * 0.2f, 5);
    paint.Fill([&](vec2 p) { return Polygon(p, shadow); }, Grey(0.5f));
    paint.Fill([&](vec2 p) { return Polygon(p, star); }, Grey(1.f));
    paint.Fill([&](vec2 p) { return Sparkle(p, c + vec2(-0.48f, -0.5f) * r, r * 0.3f); }, Grey(1.f));
}

void PaintManaOrb(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    const float r = c.x - 4.f;
    paint.Fill([&](vec2 p) { return Circle(p, c, r); }, OUTLINE);
    paint.Shade(
        [&](vec2 p) { return Circle(p, c, r - 4.f); },
        [&](vec2 p) { return Radial(p, c - vec2(0.3f, 0.34f) * r, r * 1.5f, Grey(1.f), Grey(0.38f)); });
    // A swirl inside the glass, a rim light below and the window's reflection above.
    paint.Fill([&](vec2 p) { return std::max(Ring(p, c, r * 0.55f, r * 0.09f), -(p.x - c.x) - (p.y - c.y)); },
               Grey(1.f, 0.45f));
    // The second term is negative only more than 0.3 r below the centre, so just the bottom arc of
    // the ring remains. The swirl is cut in the same way along a diagonal, which keeps its lower
    // right half.
    paint.Fill([&](vec2 p) { return std::max(Ring(p, c, r - 9.f, 3.f), c.y + r * 0.3f - p.y); },
               Grey(1.f, 0.5f));
    paint.Fill([&](vec2 p) { return Ellipse(p, c - vec2(0.34f, 0.44f) * r, vec2(0.3f, 0.17f) * r); },
               Grey(1.f, 0.9f));
    paint.Fill([&](vec2 p) { return Sparkle(p, c + vec2(0.3f, 0.2f) * r, r * 0.26f); }, Grey(1.f, 0.9f));
}

void PaintCrystalIcon(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    // The crystal reaches 0.95 units up and down plus 0.07 of outline. That is 1.02 * 0.46 = 0.469
    // of the height, so it stays inside the sprite's half height of 0.5.
    CrystalSymbol(paint, {paint.Center(), paint.H() * 0.46f}, {Grey(1.f), Grey(0.82f), Grey(0.6f)});
}

// The game's icon on a home screen: the hub crystal in its own blue-violet over
// a night-sky disc with a faint rune ring, painted to the edges so that a
// launcher may cut it to any shape.
void PaintAppIcon(uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    const float r = paint.H() * 0.5f;
    // A constant -1 counts as inside everywhere, so the sky fills the whole square, corners
    // included.
    paint.Shade([](vec2) { return -1.f; },
                [&](vec2 p) {
                    return Radial(p, c - vec2(0.f, r * 0.2f), r * 1.4f, vec4(0.3f, 0.26f, 0.52f, 1.f),
                                  vec4(0.06f, 0.06f, 0.16f, 1.f));
                });
    paint.Fill([&](vec2 p) { return Ring(p, c, r * 0.78f, r * 0.02f); }, vec4(0.72f, 0.8f, 1.f, 0.3f));
    std::vector<vec2> star = StarPoints(c, r * 0.74f, r * 0.44f, 6);
    // The absolute distance to the star's edge less a small width turns the filled star into a
    // thin line along its contour. All measures here are shares of r, so the icon keeps its
    // proportions at other sizes.
    paint.Fill([&](vec2 p) { return std::abs(Polygon(p, star)) - r * 0.008f; }, vec4(0.72f, 0.8f, 1.f, 0.2f));
    CrystalSymbol(
        paint, {c, r * 0.56f},
        {vec4(0.78f, 0.9f, 1.f, 1.f), vec4(0.45f, 0.56f, 0.96f, 1.f), vec4(0.3f, 0.26f, 0.7f, 1.f)});
}

void PaintDigit(int digit, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    const float t = 20.f, b = paint.H() - 20.f;
    // The insets leave room for the strokes' thickness and their outline, which extend beyond the
    // end points.
    const std::vector<DigitStroke> strokes = StrokesOfDigit(digit, 22.f, paint.W() - 22.f, t, b);
    auto sdf = [&](vec2 p) {
        // The smallest distance over all strokes makes them one shape, so no outline is drawn
        // where they meet. A digit outside 0 to 9 has no strokes; the distance then stays huge and
        // nothing is painted.
        float d = 1e9f;
        for (const auto& s : strokes)
            d = std::min(d, Segment(p, s[0], s[1], 10.f));
        return d;
    };
    paint.Fill([&](vec2 p) { return sdf(p) - 4.f; }, OUTLINE);
    paint.Shade(sdf, [&](vec2 p) { return Vertical(p, t, b, Grey(1.f), Grey(0.72f)); });
}

// --- untinted icons, in their own colours ---

void PaintChest(const loot_settings::ChestKind& kind, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    // The chest is laid out on a 128 by 128 grid, and s scales it to the sprite's width. Calls
    // such as at(0, 58).y serve only to scale a single coordinate.
    const float s = paint.W() / 128.f;
    auto at = [s](float x, float y) { return vec2(x, y) * s; };
    vec2 glow = at(64, 70);
    paint.Soft(
        [&](vec2 p) {
            float r = glm::length(p - glow) / (60.f * s);
            // The glow fades with the square of the distance left to its edge: 0.4 at the centre,
            // 0.1 halfway out and 0 from the edge on, so it ends without a visible border.
            return r < 1.f ? 0.4f * (1.f - r) * (1.f - r) : 0.f;
        },
        kind.Glow);
    // The lid covers y 26 to 62 and the body 58 to 110, an overlap of 4 units. The shading ranges
    // below repeat these limits, and the seam at 60, 2.5 units to either side, hides the overlap.
    auto lid = [&](vec2 p) { return RoundRect(p, at(64, 44), at(50, 18), 16.f * s); };
    auto body = [&](vec2 p) { return RoundRect(p, at(64, 84), at(50, 26), 6.f * s); };
    auto chest = [&](vec2 p) { return std::min(lid(p), body(p)); };
    paint.Fill([&](vec2 p) { return chest(p) - 4.f * s; }, OUTLINE);
    paint.Shade(body, [&](vec2 p) {
        return Vertical(p, at(0, 58).y, at(0, 110).y, kind.Wood, palette::Shade(kind.Wood, 0.68f));
    });
    paint.Shade(lid, [&](vec2 p) {
        return Vertical(p, at(0, 26).y, at(0, 62).y, glm::mix(kind.Wood, vec4(1.f), 0.25f), kind.Wood);
    });
    // Planks, the seam under the lid and the lid's lit edge.
    for (float y : {78.f, 94.f})
        paint.Fill([&](vec2 p) { return std::max(std::abs(p.y - at(0, y).y) - 1.f * s, body(p) + 3.f * s); },
                   WithAlpha(OUTLINE, 0.35f));
    paint.Fill([&](vec2 p) { return std::max(std::abs(p.y - at(0, 60).y) - 2.5f * s, chest(p)); }, OUTLINE);
    paint.Fill([&](vec2 p) { return std::max(std::abs(p.y - at(0, 31).y) - 1.5f * s, lid(p) + 5.f * s); },
               WithAlpha(vec4(1.f), 0.35f));
    for (float x : {30.f, 98.f}) {
        // Cut by the chest's own shape, so the bands follow the lid's rounded corners. At 30 and
        // 98 they lie 34 units to either side of the middle.
        auto band = [&](vec2 p) { return std::max(std::abs(p.x - at(x, 0).x) - 6.f * s, chest(p)); };
        paint.Fill(band, OUTLINE);
        paint.Shade([&](vec2 p) { return band(p) + 1.5f * s; },
                    [&](vec2 p) {
                        return Vertical(p, at(0, 26).y, at(0, 110).y, glm::mix(kind.Bands, vec4(1.f), 0.35f),
                                        palette::Shade(kind.Bands, 0.6f));
                    });
    }
    // Painted after the seam, because the plate spans y 52 to 80 and has to lie across it, holding
    // lid and body together.
    auto plate = [&](vec2 p) { return RoundRect(p, at(64, 66), at(11, 14), 3.f * s); };
    paint.Fill([&](vec2 p) { return plate(p) - 2.5f * s; }, OUTLINE);
    paint.Shade(plate, [&](vec2 p) {
        return Vertical(p, at(0, 52).y, at(0, 80).y, glm::mix(palette::GOLD, vec4(1.f), 0.4f),
                        palette::Shade(palette::GOLD, 0.6f));
    });
    paint.Fill(
        [&](vec2 p) {
            return std::min(Circle(p, at(64, 63), 3.2f * s), Segment(p, at(64, 63), at(64, 72), 1.6f * s));
        },
        OUTLINE);
}

void PaintSkinIcon(const MissileSkinLook& look, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    const float k = paint.W() / 128.f;
    vec2 c = vec2(72.f, 56.f) * k;
    const float s = 35.f * k;
    paint.Soft(
        [&](vec2 p) {
            float r = glm::length(p - c) / (54.f * k);
            return r < 1.f ? 0.5f * (1.f - r) * (1.f - r) : 0.f;
        },
        look.Trail);
    // The trail behind it, fading toward the lower left.
    vec2 tip = vec2(14.f, 114.f) * k, d = glm::normalize(c - tip), n{-d.y, d.x};
    // At a scale of 1 the tail is 29.75 pixels wide to each side of c, less than the orb's radius
    // of 35, so the orb covers its blunt end.
    std::vector<vec2> tail{c + n * s * 0.85f, tip, c - n * s * 0.85f};
    paint.Shade([&](vec2 p) { return Polygon(p, tail); },
                [&](vec2 p) {
                    float t = glm::length(p - c) / glm::length(tip - c);
                    // The alpha falls from 0.95 at the missile's centre to 0.15 at the tip.
                    return WithAlpha(look.Trail, 0.95f - 0.8f * t);
                });
    Tones tones = ColorTones(look.Core);
    auto lit = [&](vec2 p) { return Radial(p, c - vec2(s * 0.4f), s * 1.8f, tones.Light, tones.Dark); };
    // There is no default: a shape without a case here would get the glow, the tail and the
    // sparkles but no body.
    switch (look.Shape) {
        case MissileShapeEnum::Orb:
            paint.Outlined([&](vec2 p) { return Circle(p, c, s); }, 4.f * k, lit);
            paint.Fill([&](vec2 p) { return Ellipse(p, c - vec2(0.35f, 0.45f) * s, vec2(0.34f, 0.2f) * s); },
                       WithAlpha(vec4(1.f), 0.8f));
            break;
        case MissileShapeEnum::Star: {
            std::vector<vec2> star = StarPoints(c, s * 1.3f, s * 0.58f, 5);
            paint.Outlined([&](vec2 p) { return Polygon(p, star); }, 4.f * k, lit);
            break;
        }
        case MissileShapeEnum::Shard: {
            // e points back along the trail, so front, at c - e, faces the way the missile flies,
            // up and to the right.
            vec2 e = -d, m{-e.y, e.x};
            vec2 front = c - e * s * 1.35f, back = c + e * s * 0.9f, sideA = c + m * s * 0.75f,
                 sideB = c - m * s * 0.75f;
            paint.Fill([&](vec2 p) { return Polygon(p, {front, sideA, back, sideB}); }, OUTLINE);
            // Adding 4 * k shrinks the polygon, so the shard's outline lies inside its corners.
            // The light half is shrunk in the same way, which leaves a strip of the middle tone
            // along the ridge.
            paint.Fill([&](vec2 p) { return Polygon(p, {front, sideA, back, sideB}) + 4.f * k; }, tones.Mid);
            paint.Fill([&](vec2 p) { return Polygon(p, {front, sideA, back}) + 4.f * k; }, tones.Light);
            break;
        }
        case MissileShapeEnum::Ring:
            paint.Outlined([&](vec2 p) { return Ring(p, c, s * 0.78f, s * 0.46f); }, 4.f * k, lit);
            paint.Outlined([&](vec2 p) { return Circle(p, c, s * 0.26f); }, 3.f * k,
                           [&](vec2) { return tones.Light; });
            break;
    }
    vec4 sparkle = glm::mix(look.Trail, vec4(1.f), 0.5f);
    paint.Fill([&](vec2 p) { return Sparkle(p, vec2(28.f, 28.f) * k, 10.f * k); }, sparkle);
    paint.Fill([&](vec2 p) { return Sparkle(p, vec2(108.f, 98.f) * k, 8.f * k); }, sparkle);
}

// --- the upgrade store's skill cards ---

struct CardLook {
    const char* FrameSprite;
    const char* ImageSprite;
    vec4 Color;
    Tones Symbol;
    void (*PaintSymbol)(Paint&, Frame, const Tones&);
};

const std::array<CardLook, 3>& CardLooks() {
    // Static, because RegisterIcons hands out painters that hold references to these entries; a
    // local array would leave them dangling.
    static const std::array<CardLook, 3> LOOKS{{
        {"UI/UpgradeStore/upgrade_card_magic_missile",
         "UI/UpgradeStore/upgrade_skill_image_crystal",
         palette::ARCANE,
         {glm::mix(palette::ARCANE, vec4(1.f), 0.55f), palette::ARCANE, palette::CLOTH_PURPLE},
         CrystalSymbol},
        {"UI/UpgradeStore/upgrade_card_fireball",
         "UI/UpgradeStore/upgrade_skill_image_fireball",
         palette::FIRE,
         {palette::LIGHTNING, palette::FIRE, palette::CLOTH_RED},
         FireballSymbol},
        {"UI/UpgradeStore/upgrade_card_ice_spearhead",
         "UI/UpgradeStore/upgrade_skill_image_ice_spear",
         palette::ICE,
         {vec4(1.f), palette::ICE, palette::CRYSTAL_DEEP},
         SpearSymbol},
    }};
    return LOOKS;
}

void PaintCardFrame(vec4 color, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    const vec4 goldLight = glm::mix(palette::GOLD, vec4(1.f), 0.4f),
               goldDark = palette::Shade(palette::GOLD, 0.55f);
    vec2 c = paint.Center(), half = c - 3.f;
    // The layers are insets of one rectangle, 0, 4, 13 and 16 pixels deep, with corner radii
    // shrinking from 22 to 8. What stays visible is a 4 pixel outline, 9 pixels of gold and a 3
    // pixel dark line around the coloured field.
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half, 22.f); }, OUTLINE);
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 4.f, 18.f); },
                [&](vec2 p) { return Vertical(p, 0.f, paint.H(), goldLight, goldDark); });
    paint.Fill([&](vec2 p) { return RoundRect(p, c, half - 13.f, 10.f); }, OUTLINE);
    paint.Shade([&](vec2 p) { return RoundRect(p, c, half - 16.f, 8.f); },
                [&](vec2 p) { return Vertical(p, 0.f, paint.H(), color * 0.85f, color * 0.3f); });
    // The picture's window, the name plate and a gem on top.
    vec2 window{c.x, paint.H() * 0.43f}, windowHalf{paint.W() * 0.38f, paint.H() * 0.27f};
    paint.Fill([&](vec2 p) { return RoundRect(p, window, windowHalf + 3.f, 14.f); }, goldLight);
    paint.Fill([&](vec2 p) { return RoundRect(p, window, windowHalf, 12.f); }, OUTLINE);
    paint.Shade([&](vec2 p) { return RoundRect(p, window, windowHalf - 3.f, 10.f); },
                [&](vec2 p) {
                    return Radial(p, window, windowHalf.y * 1.3f, glm::mix(color, vec4(1.f), 0.3f),
                                  color * 0.4f);
                });
    vec2 plate{c.x, paint.H() * 0.85f}, plateHalf{paint.W() * 0.38f, paint.H() * 0.075f};
    paint.Fill([&](vec2 p) { return RoundRect(p, plate, plateHalf, 10.f); }, OUTLINE);
    // Multiplying the colour scales its alpha too; WithAlpha sets it back to 1 so that the plate
    // is opaque.
    paint.Fill([&](vec2 p) { return RoundRect(p, plate, plateHalf - 3.f, 8.f); },
               WithAlpha(color * 0.25f, 1.f));
    vec2 gem{c.x, paint.H() * 0.085f};
    std::vector<vec2> diamond{gem + vec2(0.f, -12.f), gem + vec2(10.f, 0.f), gem + vec2(0.f, 12.f),
                              gem + vec2(-10.f, 0.f)};
    paint.Fill([&](vec2 p) { return Polygon(p, diamond) - 3.f; }, OUTLINE);
    paint.Fill([&](vec2 p) { return Polygon(p, diamond); }, glm::mix(color, vec4(1.f), 0.5f));
}

void PaintCardImage(const CardLook& look, uint32_t* px, int w, int h) {
    Paint paint(px, w, h);
    vec2 c = paint.Center();
    paint.Soft(
        [&](vec2 p) {
            // The glow reaches zero 2 pixels before the sprite's sides, so it is not cut off
            // there.
            float r = glm::length(p - c) / (c.x - 2.f);
            return r < 1.f ? 0.55f * (1.f - r) * (1.f - r) : 0.f;
        },
        look.Color);
    look.PaintSymbol(paint, {c, c.x * 0.78f}, look.Symbol);
}

}  // namespace

std::string InterfaceSprites::Skill(SkillEnum skill) {
    // The key contains the spell's name from its table, so renaming a spell renames its sprite.
    // RegisterIcons builds its keys here as well, which keeps both sides equal.
    return std::string("UI/Skills/") + Spell(skill).Name;
}

void InterfaceSprites::RegisterIcons(engine::SpriteRegistry& registry) {
    AddOnce(registry, COIN, PaintCoin, 128, 128);
    AddOnce(registry, MANA_ORB, PaintManaOrb, 128, 128);
    AddOnce(registry, CRYSTAL_ICON, PaintCrystalIcon, 128, 128);
    AddOnce(registry, APP_ICON, PaintAppIcon, 512, 512);
    for (const SpellRow& spell : SPELLS) {
        SkillEnum skill = spell.Skill;
        // The skill is copied into the painter because it is a local of this loop pass.
        AddOnce(
            registry, Skill(skill),
            [skill](uint32_t* px, int w, int h) { PaintSpellButton(skill, px, w, h); }, 192, 192);
    }
    for (int d = 0; d < 10; ++d)
        AddOnce(
            registry, Digit(d), [d](uint32_t* px, int w, int h) { PaintDigit(d, px, w, h); }, 96, 144);
    for (const loot_settings::ChestKind& kind : loot_settings::ChestKinds())
        AddOnce(
            registry, kind.Icon, [kind](uint32_t* px, int w, int h) { PaintChest(kind, px, w, h); }, 128,
            128);
    // One icon for each skin of the catalogue that names one.
    SkinStore store;
    // An icon name shared by two skins is registered once, with the look of the skin that comes
    // first.
    for (MagicMissileSkinsEnum skin : store.GetAllSkins()) {
        const std::string& icon = store.GetSkin(skin).IconImage;
        if (icon.empty()) continue;
        // The enum value is the index, so the table's rows must stay in the enum's order. The
        // painter refers to the row itself and to nothing in store, which is gone when this
        // function returns.
        const MissileSkinLook& look = projectile_settings::MISSILE_SKINS[static_cast<size_t>(skin)];
        AddOnce(
            registry, SKIN_ICON_PATH + icon,
            [&look](uint32_t* px, int w, int h) { PaintSkinIcon(look, px, w, h); }, 128, 128);
    }
    for (const CardLook& look : CardLooks()) {
        // The frame's painter copies the only value it needs, the colour, while the image's
        // painter refers to the whole entry of CardLooks.
        AddOnce(
            registry, look.FrameSprite,
            [color = look.Color](uint32_t* px, int w, int h) { PaintCardFrame(color, px, w, h); }, 256, 352);
        AddOnce(
            registry, look.ImageSprite,
            [&look](uint32_t* px, int w, int h) { PaintCardImage(look, px, w, h); }, 256, 256);
    }
}

}  // namespace velmora
