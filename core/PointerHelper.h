#pragma once
// Follows one remembered pointer across frames, hiding the difference between
// touches and the mouse. A pointer id is negative for mouse buttons (the left
// button is -1) and otherwise a touch's finger id. Every answer comes from the
// input state of the current frame; nothing is kept between calls.
#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class InputState;
}

namespace velmora {

class PointerHelper {
public:
    // Screen position in pixels (z = 0): the mouse for a negative id (the mouse
    // itself: a finger elsewhere does not move it), else the first current touch
    // with that finger id; (0, 0, 0) when there is none.
    static glm::vec3 GetCurrentPosition(const engine::InputState& input, int pointerId);
    // Empty: false. Negative: the left mouse button is held. Else: a current
    // touch has that finger id (a touch that ended this frame is still listed).
    static bool IsPressed(const engine::InputState& input, std::optional<int> pointerId);
    // Empty: false. Negative: the left mouse button was released this frame.
    // Else: the first current touch with that finger id ended this frame.
    static bool IsJustReleased(const engine::InputState& input, std::optional<int> pointerId);
};

}  // namespace velmora
