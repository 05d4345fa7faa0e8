/*
 * Turns a canvas's settings into what layout and drawing need: pixel scale, size in canvas units,
 * drawing camera and world matrix. Enabling enters it in the interface's list and disabling
 * removes it. `joined` tells the destructor whether it is still listed, so no dead pointer stays
 * there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas::~Canvas() {
    if (joined) GetWorld().GetUI().Leave(this);
}

void Canvas::OnEnable() {
    GetWorld().GetUI().Join(this);
    joined = true;
}

void Canvas::OnDisable() {
    GetWorld().GetUI().Leave(this);
    joined = false;
}

bool Canvas::IsRootForDrawing() const {
    if (OverrideSorting) return true;
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

Camera* Canvas::DrawingCamera() const {
    if (RenderMode != CanvasRenderModeEnum::ScreenSpaceCamera) return nullptr;
    Camera* camera = WorldCamera.Get();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

float Canvas::ScaleFactor() const {
    if (IsWorldSpace()) return 1.f;
    const World& w = GetWorld();
    float sx = static_cast<float>(w.ScreenWidth()) / ReferenceSize.x;
    float sy = static_cast<float>(w.ScreenHeight()) / ReferenceSize.y;
    // The smaller ratio fits the whole reference: for 1920x1080 on a 2400x1080 screen the ratios
    // are 1.25 and 1, so the scale is 1. The floor keeps Size from dividing by zero.
    return std::max(1e-4f, std::min(sx, sy));
}

glm::vec2 Canvas::Size() const {
    if (IsWorldSpace()) return ReferenceSize;
    const World& w = GetWorld();
    float s = ScaleFactor();
    return {static_cast<float>(w.ScreenWidth()) / s, static_cast<float>(w.ScreenHeight()) / s};
}

glm::mat4 Canvas::CanvasToWorld() const {
    return glm::translate(GetTransform().LocalToWorld(), glm::vec3(-ReferenceSize * 0.5f, 0.f));
}

}  // namespace engine
