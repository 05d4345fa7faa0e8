/*
 * Stores a line's points, answers width and colour along it, and lists the line in the world's
 * render registry while enabled.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; shrinking drops points from the end.
    Positions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && index < PositionCount()) Positions[index] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? Positions[index] : glm::vec3(0.f);
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    glm::vec3 p = GetPosition(index);
    // With UseWorldSpace off, an out-of-range index gives the object's own origin in world space,
    // not the world's.
    return UseWorldSpace ? p : GetTransform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
    // Clamped because mix would extrapolate: widths 2 to 0 give 1.5 at t = 0.25 and stay 0 past
    // the end.
    return glm::mix(StartWidth, EndWidth, std::clamp(t, 0.f, 1.f));
}

glm::vec4 LineRenderer::ColorAt(float t) const {
    return glm::mix(StartColor, EndColor, std::clamp(t, 0.f, 1.f));
}

LineRenderer::~LineRenderer() {
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void LineRenderer::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void LineRenderer::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine
