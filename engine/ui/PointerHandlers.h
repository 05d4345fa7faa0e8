#pragma once
// Interfaces a component implements to receive pointer events from the
// interface. Events bubble: the topmost element under the pointer, then its
// ancestors, until a component handles the event.
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;       // negative: mouse button (left = -1); else finger id
    glm::vec2 position{0.f};  // pixels, origin bottom left
    glm::vec2 pressPosition{0.f};
    GameObject* pressed = nullptr;  // the object that took the press, if any
    // On a release: the system took the touch back. The press ends (what it
    // held lets go) but must act on nothing: no cast, no purchase, no click.
    bool canceled = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Also told of a cancelled press, with `canceled` set.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
