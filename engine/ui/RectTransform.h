#pragma once
// Layout of an interface element inside its parent's rectangle. The anchors
// (fractions of the parent) and the pivot (fraction of the element) place it;
// the object's Transform local position is its anchored position (pivot
// relative to the anchor point, in canvas units), and its local scale and
// z-rotation apply about the pivot.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 SizeDelta{100.f, 100.f};

    // Convenience for builders: anchors and pivot at one point, a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    // Anchors stretched over the whole parent, no offset.
    void Stretch();

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    // The element's own rectangle in its local space (pivot at the origin).
    Rect LocalRect() const;
    // From local space to canvas space (canvas units, origin bottom left).
    glm::mat3 LocalToCanvas() const;
    // On a world-space canvas: from local space to world space, and the
    // rectangle's corners in the world (bottom left, top left, top right,
    // bottom right). Elsewhere the canvas plane is taken to stand at the origin.
    glm::mat4 LocalToWorldSpace() const;
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The element's rectangle on the screen, in pixels (axis-aligned bounds;
    // meaningless on a world-space canvas, which no pointer reaches).
    Rect ScreenRect() const;
    // The same for a rectangle of the element's local space.
    Rect ScreenRectOf(const Rect& local) const;
    // The pivot's screen position in pixels.
    glm::vec2 ScreenPosition() const;
    Canvas* GetCanvas() const;

private:
    // The local rectangle and, when asked for, the map to canvas space.
    void Resolve(Rect& rect, glm::mat3* toCanvas) const;
};

}  // namespace engine
