/*
 * Answers each query by the sign of the pointer id: negative reads the mouse, anything else
 * searches the current touches for that finger.
 */
#include "core/PointerHelper.h"

#include "engine/input/InputState.h"

namespace velmora {
namespace {

const engine::Touch* FirstTouch(const engine::InputState& input, int fingerId) {
    for (const engine::Touch& touch : input.Touches())
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

}  // namespace

glm::vec3 PointerHelper::GetCurrentPosition(const engine::InputState& input, int pointerId) {
    if (pointerId < 0) return glm::vec3(input.MouseDevicePosition(), 0.f);
    if (const engine::Touch* touch = FirstTouch(input, pointerId)) return glm::vec3(touch->position, 0.f);
    // The same value as a touch at the origin, so the result alone does not show that the finger
    // is gone.
    return glm::vec3(0.f);
}

bool PointerHelper::IsPressed(const engine::InputState& input, std::optional<int> pointerId) {
    if (!pointerId) return false;
    if (*pointerId < 0) return input.GetMouseButton(engine::MouseButton::Left);
    // The phase is not looked at, so in the frame a finger lifts this and IsJustReleased are both
    // true.
    return FirstTouch(input, *pointerId) != nullptr;
}

bool PointerHelper::IsJustReleased(const engine::InputState& input, std::optional<int> pointerId) {
    if (!pointerId) return false;
    if (*pointerId < 0) return input.GetMouseButtonUp(engine::MouseButton::Left);
    const engine::Touch* touch = FirstTouch(input, *pointerId);
    return touch && touch->phase == engine::TouchPhase::Ended;
}

}  // namespace velmora
