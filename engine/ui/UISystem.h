#pragma once
// Routes pointer events to the topmost interface element under the pointer:
// a press goes to the first handler of it or its ancestors; the release goes to
// the object that took the press, and a click follows when the release is over
// the same object.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputState.h"
#include "engine/scene/Object.h"

namespace engine {

class World;
class GameObject;
class Graphic;

class UISystem {
public:
    explicit UISystem(World& world) : world(world) {}

    void Route(const std::vector<PointerEvent>& events);
    // The topmost raycast target under a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPosition);
    // Every visible graphic in draw order (canvases by sorting order, then
    // hierarchy order).
    std::vector<Graphic*> CollectGraphics();

private:
    struct Press {
        int pointerId;
        Handle<GameObject> pressed;
        Handle<GameObject> clickTarget;
        glm::vec2 pressPosition;
    };
    World& world;
    std::vector<Press> presses;
};

}  // namespace engine
