#pragma once
// The strokes of a digit, seven-segment style, inside the box (left, right, top, bottom),
// y growing downwards as the sprite painters draw: the shared shape of every
// painted digit (the presentation's stage number and the interface's digits).
// The 1 and the 7 are drawn apart: a bare right-hand bar reads as a stroke
// standing off to the side, so the 1 gets the middle of its box, a flag and a
// foot, and the 7's stem slants down to the left, as a hand writes it. The 0
// is slashed: a bare ring of segments reads as a hollow box.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace velmora {

using DigitStroke = std::array<glm::vec2, 2>;

// Segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
inline std::vector<DigitStroke> StrokesOfDigit(int digit, float l, float r, float t, float b) {
    static constexpr std::array<const char*, 10> SEGMENTS{"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                          "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const float m = (t + b) * 0.5f;
    std::vector<DigitStroke> strokes;
    if (digit < 0 || digit > 9) return strokes;
    if (digit == 1) {
        const float c = (l + r) * 0.5f, half = (r - l) * 0.45f;
        strokes.push_back({glm::vec2{c, t}, glm::vec2{c, b}});
        strokes.push_back({glm::vec2{c, t}, glm::vec2{c - half, t + (b - t) * 0.22f}});
        strokes.push_back({glm::vec2{c - half, b}, glm::vec2{c + half, b}});
        return strokes;
    }
    if (digit == 0) {
        const float w = r - l, h = b - t;
        strokes.push_back({glm::vec2{l + w * 0.2f, b - h * 0.18f}, glm::vec2{r - w * 0.2f, t + h * 0.18f}});
    }
    if (digit == 7) {
        strokes.push_back({glm::vec2{l, t}, glm::vec2{r, t}});
        strokes.push_back({glm::vec2{r, t}, glm::vec2{l + (r - l) * 0.3f, b}});
        return strokes;
    }
    for (const char* s = SEGMENTS[static_cast<size_t>(digit)]; *s; ++s)
        switch (*s) {
            case 'a':
                strokes.push_back({glm::vec2{l, t}, glm::vec2{r, t}});
                break;
            case 'b':
                strokes.push_back({glm::vec2{r, t}, glm::vec2{r, m}});
                break;
            case 'c':
                strokes.push_back({glm::vec2{r, m}, glm::vec2{r, b}});
                break;
            case 'd':
                strokes.push_back({glm::vec2{l, b}, glm::vec2{r, b}});
                break;
            case 'e':
                strokes.push_back({glm::vec2{l, m}, glm::vec2{l, b}});
                break;
            case 'f':
                strokes.push_back({glm::vec2{l, t}, glm::vec2{l, m}});
                break;
            case 'g':
                strokes.push_back({glm::vec2{l, m}, glm::vec2{r, m}});
                break;
        }
    return strokes;
}

}  // namespace velmora
