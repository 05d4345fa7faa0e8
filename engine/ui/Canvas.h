#pragma once
// The root of an interface: a reference size of 1920x1080 scaled to fit the
// screen whole (so anchored elements stay on screen at any aspect).
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    glm::vec2 ReferenceSize{1920.f, 1080.f};
    int SortingOrder = 0;

    // Pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    glm::vec2 Size() const;
};

}  // namespace engine
