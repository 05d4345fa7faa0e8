/*
 * Finds the rectangle on a graphic's own object; callers must allow for null.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

}  // namespace engine
