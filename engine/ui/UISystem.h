#pragma once
// Routes pointer events to the topmost interface element under the pointer:
// a press goes to the first handler of it or its ancestors; the release goes to
// the object that took the press, and a click follows when the release is over
// the same object. A cancelled touch is released the same way (flagged) and
// never clicks.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputState.h"
#include "engine/scene/Object.h"

namespace engine {

class World;
class GameObject;
class Graphic;
class Canvas;

class UISystem {
public:
    explicit UISystem(World& world) : world(world) {}

    void Route(const std::vector<PointerEvent>& events);
    // The topmost raycast target under a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPosition);
    // Every canvas that draws on its own (see Canvas.h), world-space ones
    // excluded, in draw order: those drawn with a camera in the cameras' order
    // (Camera::AllCameras), then the overlays; by sorting order within each.
    std::vector<Canvas*> ScreenCanvases();
    // Every active world-space canvas that draws on its own.
    std::vector<Canvas*> WorldCanvases();
    // Every visible graphic of the screen-space canvases in draw order (the
    // canvases' order above, then hierarchy order).
    std::vector<Graphic*> CollectGraphics();
    // The visible graphics of one canvas in hierarchy order, without those of
    // canvases inside it that draw on their own. Appends to `out`.
    static void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out);

    // The live canvases (enabled, on an active object), kept by the canvases
    // themselves so that finding them walks no scene graph.
    void Join(Canvas* canvas);
    void Leave(Canvas* canvas);

private:
    struct Press {
        int pointerId;
        Handle<GameObject> pressed;
        Handle<GameObject> clickTarget;
        glm::vec2 pressPosition;
    };
    std::vector<Canvas*> DrawingCanvases();

    World& world;
    std::vector<Press> presses;
    std::vector<Canvas*> liveCanvases;
};

}  // namespace engine
