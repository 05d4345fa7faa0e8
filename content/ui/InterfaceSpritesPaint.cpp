/*
 * Supplies the corner geometry for painted shapes: StarPoints lists a star's corners, and Polygon
 * turns such a list into a signed distance, negative inside.
 */
#include "content/ui/InterfaceSpritesPaint.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace velmora::interface_paint {

float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        // Clamped to the edge's ends. Neighbouring corners must differ, or this divides by zero.
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Each crossed edge flips the sign, and the half-open range counts a shared corner once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<vec2> StarPoints(vec2 center, float outer, float inner, int points, float turnDegrees) {
    std::vector<vec2> corners;
    corners.reserve(static_cast<size_t>(points) * 2);
    for (int k = 0; k < points * 2; ++k) {
        float angle = glm::radians(turnDegrees) + glm::pi<float>() * static_cast<float>(k) / points;
        // Even k gives a tip, starting at the top and going clockwise.
        float r = k % 2 ? inner : outer;
        corners.emplace_back(center.x + std::sin(angle) * r, center.y - std::cos(angle) * r);
    }
    return corners;
}

}  // namespace velmora::interface_paint
