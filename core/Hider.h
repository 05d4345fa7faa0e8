#pragma once
// Slides an interface element out of the screen and back. The element's shown
// position is remembered once (at its first activation or first operation);
// hidden is that position moved MoveAmount along HideDirection. Slides take one
// real second (menus move while the game is paused or slowed), and the
// element's buttons are off from the start of a hide until a show has finished.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/HideDirectionEnum.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace velmora {

class Hider : public engine::Component {
public:
    static constexpr float SLIDE_DURATION = 1.f;

    HideDirectionEnum HideDirection = HideDirectionEnum::Left;
    float MoveAmount = 0.f;  // in the parent's local units
    engine::Tween MovementTween;
    std::optional<glm::vec3> OriginalPosition;  // the shown local position

    void Start() override;

    // Remembers the current local position as the shown one; replaces an
    // earlier one only when forced.
    void RememberOriginalPosition(bool forced);
    void Hide();
    void HideImmediate();
    void Show();
    void ShowImmediate();
    // Stops the running slide where it is.
    void CancelCurrentTween();
    // Every button among the element's active children on or off.
    void DisableButtons();
    void EnableButtons();
    // The unit step of HideDirection; (0, 0) for a value outside the enumeration.
    glm::vec2 MovementVector() const;

private:
    void Prepare();
    glm::vec3 HiddenPosition() const;
    void SlideTo(glm::vec3 position);
    void SetButtonsInteractable(bool interactable);
};

// Panels that slide together: SlideIn jumps them out and slides them in, SlideOut
// slides them out, SlideBack slides them back in from where they are, JumpBack
// puts them back at once.
void SlideIn(const std::vector<Hider*>& hiders);
void SlideOut(const std::vector<Hider*>& hiders);
void SlideBack(const std::vector<Hider*>& hiders);
void JumpBack(const std::vector<Hider*>& hiders);

}  // namespace velmora
