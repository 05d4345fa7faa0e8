/*
 * Converts the target's screen position to a world point through the camera on each late update,
 * or at once through Follow.
 */
#include "presentation/UIEffectAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

void UIEffectAnchor::LateUpdate() {
    Follow();
}

void UIEffectAnchor::Follow() {
    engine::RectTransform* target = Target.Get();
    engine::Camera* camera = Camera.Get();
    // Without both references the object stays put.
    if (!target || !camera) return;
    glm::vec2 screen = target->ScreenPosition();
    GetTransform().SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, Depth}));
}

}  // namespace velmora
