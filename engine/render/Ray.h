#pragma once
// A half-line in world space: where it starts and the unit direction it goes.
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 Origin{0.f};
    glm::vec3 Direction{0.f, 0.f, 1.f};

    // The point `distance` units along the ray.
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace engine
