/*
 * Finds a graphic's layout rectangle and derives from it the screen area that takes pointer hits.
 */
#include "engine/ui/Graphic.h"

#include <glm/common.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

Rect Graphic::HitRect() const {
    const RectTransform* rect = GetRect();
    if (!rect) return {};
    Rect local = rect->LocalRect();
    // A width of 40 with a minimum of 100 grows by 30 on each side.
    const glm::vec2 grow = glm::max(MinHitSize - local.Size(), glm::vec2(0.f)) * 0.5f;
    local.min -= grow;
    local.max += grow;
    return rect->ScreenRectOf(local);
}

}  // namespace engine
