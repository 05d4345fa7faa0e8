/*
 * Keeps the list of live canvases, puts them in draw order and routes pointer events to the
 * elements they hold. Hit testing and drawing share one order: CollectGraphics gathers the
 * graphics back to front, and Raycast reads that list from its end. Route handles events in
 * sequence and remembers one press per pointer between them, so moves and releases refer to what
 * was pressed rather than to what now lies under the pointer. Lists are rebuilt for each query, so
 * changes made by one handler are seen by the next raycast.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Climbs from the object to the root and stops at the first enabled, active component that
// implements Handler. It returns the object and sets `out` to the component; both are null when
// none is found or the starting object is null. If an object has several such components, only the
// first in component order is used.
template <class Handler>
GameObject* FindHandler(GameObject* object, Handler*& out) {
    for (GameObject* g = object; g;) {
        for (auto& c : g->Components())
            if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->IsActiveAndEnabled()) {
                out = h;
                return g;
            }
        Transform* p = g->GetTransform().Parent();
        g = p ? &p->GetGameObject() : nullptr;
    }
    out = nullptr;
    return nullptr;
}

void CollectFrom(GameObject& g, std::vector<Graphic*>& out) {
    // An inactive object drops its whole subtree, whereas a disabled graphic drops only itself and
    // its children are still visited.
    if (!g.ActiveInHierarchy()) return;
    // An object's own graphics go in before its children's, so children draw over their parent and
    // later siblings over earlier ones.
    for (auto& c : g.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled())
            out.push_back(graphic);
    for (int i = 0; i < g.GetTransform().ChildCount(); ++i) {
        GameObject& child = g.GetTransform().GetChild(i)->GetGameObject();
        // A canvas inside that draws on its own is collected with the others.
        if (const Canvas* inner = child.GetComponent<Canvas>(); inner && inner->OverrideSorting) continue;
        CollectFrom(child, out);
    }
}

}  // namespace

void UISystem::Join(Canvas* canvas) {
    // Joining twice must not list a canvas twice, or its graphics would be collected twice.
    if (std::find(liveCanvases.begin(), liveCanvases.end(), canvas) == liveCanvases.end())
        liveCanvases.push_back(canvas);
}

void UISystem::Leave(Canvas* canvas) {
    std::erase(liveCanvases, canvas);
}

std::vector<Canvas*> UISystem::DrawingCanvases() {
    // In hierarchy order, as a walk of every loaded scene would find them: by
    // scene, then by the path of sibling indices from the root (an ancestor
    // before what lies below it), then by the order of the object's components.
    struct Placed {
        std::vector<int> path;
        int component;
        Canvas* canvas;
    };
    std::vector<Placed> placed;
    const auto& scenes = world.GetScenes().LoadedScenes();
    for (Canvas* c : liveCanvases) {
        GameObject& object = c->GetGameObject();
        // State is read from the canvas and its object here, so being listed is not enough to be
        // drawn.
        if (!c->Enabled() || !object.ActiveInHierarchy() || !c->IsRootForDrawing()) continue;
        Placed p{{}, 0, c};
        const Transform* t = &object.GetTransform();
        // Indices are gathered from the canvas upwards, then the root's index and the scene's are
        // added and the whole is reversed. The second child of the third root in the first scene
        // pushes 1, 2, 0 and becomes {0, 2, 1}.
        for (; t->Parent(); t = t->Parent())
            p.path.push_back(t->GetSiblingIndex());
        const Scene* scene = t->GetGameObject().GetScene();
        auto at = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; });
        // A canvas whose scene is not among the loaded ones has no place in the order and is left
        // out.
        if (at == scenes.end()) continue;
        p.path.push_back(t->GetSiblingIndex());
        p.path.push_back(static_cast<int>(at - scenes.begin()));
        std::reverse(p.path.begin(), p.path.end());
        const auto& components = object.Components();
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == c) p.component = static_cast<int>(i);
        placed.push_back(std::move(p));
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // Vectors compare lexicographically and a prefix sorts first, so {0, 2} comes before {0,
        // 2, 1}: the ancestor before its descendant. Equal paths mean the same object, where the
        // component index decides.
        return a.path != b.path ? a.path < b.path : a.component < b.component;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(placed.size());
    for (const Placed& p : placed)
        canvases.push_back(p.canvas);
    return canvases;
}

std::vector<Canvas*> UISystem::ScreenCanvases() {
    std::vector<Canvas*> canvases = DrawingCanvases();
    std::erase_if(canvases, [](const Canvas* c) { return c->IsWorldSpace(); });
    // A canvas's place: after the camera it draws with, or after every camera.
    const std::vector<Camera*> cameras = Camera::AllCameras(world);
    auto place = [&](const Canvas* c) {
        const Camera* camera = c->DrawingCamera();
        auto at = std::find(cameras.begin(), cameras.end(), camera);
        // With two cameras, a canvas drawn with the second gets place 1 and an overlay gets 2,
        // after both.
        return camera && at != cameras.end() ? static_cast<int>(at - cameras.begin())
                                             : static_cast<int>(cameras.size());
    };
    // The sort must be stable: canvases with equal place and sorting order keep the hierarchy
    // order from DrawingCanvases.
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        int pa = place(a), pb = place(b);
        return pa != pb ? pa < pb : a->SortingOrder < b->SortingOrder;
    });
    return canvases;
}

std::vector<Canvas*> UISystem::WorldCanvases() {
    std::vector<Canvas*> canvases = DrawingCanvases();
    std::erase_if(canvases, [](const Canvas* c) { return !c->IsWorldSpace(); });
    return canvases;
}

void UISystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) {
    CollectFrom(canvas.GetGameObject(), out);
}

std::vector<Graphic*> UISystem::CollectGraphics() {
    std::vector<Graphic*> out;
    for (Canvas* c : ScreenCanvases())
        CollectFrom(c->GetGameObject(), out);
    // Numbering runs across all the canvases, so indices compare between them. A graphic not
    // collected this time keeps its earlier number.
    for (size_t i = 0; i < out.size(); ++i)
        out[i]->drawIndex = static_cast<int>(i);
    return out;
}

GameObject* UISystem::Raycast(glm::vec2 screenPosition) {
    auto graphics = CollectGraphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->RaycastTarget) continue;
        if (!g->GetRect()) continue;
        // An element scaled down to nothing is not there to touch (its degenerate
        // rectangle would otherwise still contain the one point it shrank to).
        Rect area = g->HitRect();
        if (area.Size().x <= 0.f || area.Size().y <= 0.f) continue;
        if (area.Contains(screenPosition)) return &g->GetGameObject();
    }
    return nullptr;
}

void UISystem::Route(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        PointerEventData data;
        data.pointerId = e.pointerId;
        data.position = e.position;
        switch (e.kind) {
            case PointerEvent::Kind::Down: {
                GameObject* hit = Raycast(e.position);
                data.pressPosition = e.position;
                IPointerDownHandler* down = nullptr;
                GameObject* pressed = FindHandler(hit, down);
                IPointerClickHandler* click = nullptr;
                GameObject* clickTarget = FindHandler(hit, click);
                // Without a pointer-down handler the click handler's object counts as the pressed
                // one, so it can still receive drags and the release.
                if (!pressed) pressed = clickTarget;
                data.pressed = pressed;
                // A new press replaces an old one of the same pointer that never got its release,
                // so each id has at most one entry.
                std::erase_if(presses, [&](const Press& p) { return p.pointerId == e.pointerId; });
                // Recorded before the handler runs, and also when nothing was hit. Handles are
                // stored because the objects may be gone by the release.
                presses.push_back(
                    {e.pointerId, Handle<GameObject>(pressed), Handle<GameObject>(clickTarget), e.position});
                if (down) down->OnPointerDown(data);
                break;
            }
            case PointerEvent::Kind::Move: {
                for (auto& p : presses)
                    if (p.pointerId == e.pointerId)
                        if (GameObject* g = p.pressed.Get()) {
                            IDragHandler* drag = nullptr;
                            // Drags do not bubble: the search may climb, but only a handler on the
                            // pressed object itself is accepted.
                            if (FindHandler(g, drag) == g && drag) {
                                data.pressPosition = p.pressPosition;
                                data.pressed = g;
                                drag->OnDrag(data);
                            }
                        }
                break;
            }
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel: {
                auto it = std::find_if(presses.begin(), presses.end(),
                                       [&](const Press& p) { return p.pointerId == e.pointerId; });
                // A release without a recorded press does nothing.
                if (it == presses.end()) break;
                // Copied and removed before any handler is called, so the press is already over
                // when they run.
                Press press = *it;
                presses.erase(it);
                GameObject* pressed = press.pressed.Get();
                data.pressPosition = press.pressPosition;
                data.pressed = pressed;
                data.canceled = e.kind == PointerEvent::Kind::Cancel;
                if (pressed) {
                    IPointerUpHandler* up = nullptr;
                    if (FindHandler(pressed, up) == pressed && up) up->OnPointerUp(data);
                }
                if (data.canceled) break;  // a touch taken back clicks nothing
                // A click needs the release over the click handler the press was on (an
                // ancestor taking pointer-downs, such as a full-screen tap catcher, does
                // not swallow the clicks of the buttons inside it).
                IPointerClickHandler* click = nullptr;
                // This raycast comes after OnPointerUp, so anything that handler moved, hid or
                // disabled counts in deciding the click.
                GameObject* releasedOn = FindHandler(Raycast(e.position), click);
                GameObject* clickTarget = press.clickTarget.Get();
                if (clickTarget && releasedOn == clickTarget && click) click->OnPointerClick(data);
                break;
            }
        }
    }
}

}  // namespace engine
