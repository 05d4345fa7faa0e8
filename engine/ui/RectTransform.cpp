/*
 * Computes where interface elements lie, from anchors, pivot, size and the object's Transform.
 * Resolve does the work: it recurses up the parents to a canvas, then builds each rectangle and
 * map on the way back down. The public queries call it afresh and cache nothing, so changes to any
 * ancestor show at the next call. Screen queries then multiply by the canvas scale, while world
 * queries lift the 2D map into a 4x4 matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

glm::mat3 Translate2(glm::vec2 t) {
    glm::mat3 m(1.f);
    // glm matrices are indexed by column, so the third column holds the translation.
    m[2] = glm::vec3(t, 1.f);
    return m;
}
glm::mat3 Scale2(glm::vec2 s) {
    glm::mat3 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
glm::mat3 Rotate2(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    glm::mat3 m(1.f);
    m[0][0] = std::cos(r);
    m[0][1] = std::sin(r);
    m[1][0] = -std::sin(r);
    m[1][1] = std::cos(r);
    return m;
}

}  // namespace

void RectTransform::Place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size, glm::vec2 pivot) {
    AnchorMin = AnchorMax = anchor;
    Pivot = pivot;
    SizeDelta = size;
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch() {
    AnchorMin = {0.f, 0.f};
    AnchorMax = {1.f, 1.f};
    SizeDelta = {0.f, 0.f};
    SetAnchoredPosition({0.f, 0.f});
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetTransform().LocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3 p = GetTransform().LocalPosition();
    // The local z is kept, since the 2D layout neither reads nor owns it.
    GetTransform().SetLocalPosition({position.x, position.y, p.z});
}

void RectTransform::Resolve(Rect& rect, glm::mat3* toCanvas) const {
    // The parent's rectangle (the one this element is laid out in) and its map
    // to the canvas come from one walk up the chain, each level visited once.
    const GameObject& object = GetGameObject();
    Transform* parentTransform = object.GetTransform().Parent();
    glm::mat3 parentToCanvas(1.f);
    Rect parentRect{};
    if (parentTransform) {
        GameObject& p = parentTransform->GetGameObject();
        if (auto* parentRectTransform = p.GetComponent<RectTransform>()) {
            // Without a requested map the whole recursion skips the matrix work. A parent that has
            // neither a RectTransform nor a Canvas leaves a zero rectangle and an identity map, so
            // the size is then SizeDelta alone.
            parentRectTransform->Resolve(parentRect, toCanvas ? &parentToCanvas : nullptr);
        } else if (auto* canvas = p.GetComponent<Canvas>()) {
            parentRect = Rect{{0.f, 0.f}, canvas->Size()};
        }
    }
    // SizeDelta adds to the span between the anchors: in a parent 1920 wide, anchors 0 and 1 with
    // a delta of -40 give 1880. With the pivot at 0.5 the rectangle runs from -940 to 940, since
    // the pivot is the local origin.
    glm::vec2 size = (AnchorMax - AnchorMin) * parentRect.Size() + SizeDelta;
    rect = Rect{-Pivot * size, (glm::vec2(1.f) - Pivot) * size};
    if (!toCanvas) return;
    glm::vec2 anchorMin = parentRect.min + AnchorMin * parentRect.Size();
    glm::vec2 anchorMax = parentRect.min + AnchorMax * parentRect.Size();
    // The pivot also picks the point between the anchors that the position is measured from:
    // anchors at 0 and 1920 with pivot 0.5 give 960. When both anchors coincide, the pivot has no
    // effect here.
    glm::vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * Pivot;
    const Transform& t = GetTransform();
    glm::vec3 scale = t.LocalScale();
    // Points are scaled first, then rotated, then moved, so scale and rotation act about the
    // pivot. Only z-rotation takes part.
    float angle = t.LocalEulerAngles().z;
    *toCanvas = parentToCanvas * Translate2(anchorPoint + AnchoredPosition()) * Rotate2(angle) *
                Scale2({scale.x, scale.y});
}

Rect RectTransform::LocalRect() const {
    Rect rect;
    Resolve(rect, nullptr);
    return rect;
}

glm::mat3 RectTransform::LocalToCanvas() const {
    Rect rect;
    glm::mat3 m(1.f);
    Resolve(rect, &m);
    return m;
}

glm::mat4 RectTransform::LocalToWorldSpace() const {
    const glm::mat3 m = LocalToCanvas();
    // The 2D affine map set into the canvas's x-y plane.
    glm::mat4 planar(1.f);
    planar[0] = glm::vec4(m[0][0], m[0][1], 0.f, 0.f);
    planar[1] = glm::vec4(m[1][0], m[1][1], 0.f, 0.f);
    planar[3] = glm::vec4(m[2][0], m[2][1], 0.f, 1.f);
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsWorldSpace() ? canvas->CanvasToWorld() * planar : planar;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const Rect local = LocalRect();
    const glm::mat4 m = LocalToWorldSpace();
    const glm::vec2 points[4] = {
        local.min, {local.min.x, local.max.y}, local.max, {local.max.x, local.min.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec3(m * glm::vec4(points[i], 0.f, 1.f));
}

Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(LocalRect());
}

Rect RectTransform::ScreenRectOf(const Rect& local) const {
    Rect own;
    glm::mat3 m(1.f);
    Resolve(own, &m);
    float scale = 1.f;
    if (Canvas* canvas = GetCanvas()) scale = canvas->ScaleFactor();
    glm::vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    // Starts inside out so that the first corner sets both bounds. All four corners are needed
    // because a rotated element's extremes can lie at any of them.
    Rect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (auto c : corners) {
        glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.f)) * scale;
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

glm::vec2 RectTransform::ScreenPosition() const {
    float scale = 1.f;
    if (Canvas* canvas = GetCanvas()) scale = canvas->ScaleFactor();
    return glm::vec2(LocalToCanvas() * glm::vec3(0.f, 0.f, 1.f)) * scale;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
