#pragma once
// The strokes of a seven-segment digit inside the box (left, right, top, bottom),
// y growing downwards as the sprite painters draw: the shared shape of every
// painted digit (the presentation's stage number and the interface's digits).
#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace velmora {

using DigitStroke = std::array<glm::vec2, 2>;

// Segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
inline std::vector<DigitStroke> SevenSegmentStrokes(int digit, float l, float r, float t, float b) {
    static constexpr std::array<const char*, 10> SEGMENTS{"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                          "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const float m = (t + b) * 0.5f;
    std::vector<DigitStroke> strokes;
    if (digit < 0 || digit > 9) return strokes;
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
