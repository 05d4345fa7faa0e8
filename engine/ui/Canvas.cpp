#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const World& w = GetWorld();
    float sx = static_cast<float>(w.ScreenWidth()) / ReferenceSize.x;
    float sy = static_cast<float>(w.ScreenHeight()) / ReferenceSize.y;
    return std::max(1e-4f, std::min(sx, sy));
}

glm::vec2 Canvas::Size() const {
    const World& w = GetWorld();
    float s = ScaleFactor();
    return {static_cast<float>(w.ScreenWidth()) / s, static_cast<float>(w.ScreenHeight()) / s};
}

}  // namespace engine
