/*
 * Moves an interface element between its shown and hidden positions, by a tween or at once. Every
 * operation goes through Prepare first, which makes sure the shown position is known and kills a
 * running slide. Both targets are worked out from OriginalPosition, not from where the element is
 * now, so interrupted slides add no drift.
 */
#include "core/Hider.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace velmora {

void Hider::Start() {
    RememberOriginalPosition(false);
}

void Hider::RememberOriginalPosition(bool forced) {
    // Without this guard, an operation during a slide would store a halfway point as the shown
    // position.
    if (OriginalPosition && !forced) return;
    OriginalPosition = GetTransform().LocalPosition();
}

glm::vec2 Hider::MovementVector() const {
    switch (HideDirection) {
        case HideDirectionEnum::Left:
            return {-1.f, 0.f};
        case HideDirectionEnum::Right:
            return {1.f, 0.f};
        case HideDirectionEnum::Up:
            return {0.f, 1.f};
        case HideDirectionEnum::Down:
            return {0.f, -1.f};
    }
    return {0.f, 0.f};
}

glm::vec3 Hider::HiddenPosition() const {
    // Shown at (100, 50, 0), Left with MoveAmount 300 gives (-200, 50, 0). OriginalPosition must
    // be set, which Prepare sees to.
    return *OriginalPosition + glm::vec3(MovementVector(), 0.f) * MoveAmount;
}

void Hider::Prepare() {
    RememberOriginalPosition(false);
    CancelCurrentTween();
}

void Hider::CancelCurrentTween() {
    if (MovementTween.IsActive()) MovementTween.Kill();
}

void Hider::SlideTo(glm::vec3 position) {
    engine::Transform* transform = &GetTransform();
    // The new tween replaces the stored handle, so the old one must be killed beforehand or both
    // would write the position.
    MovementTween = GetTweens()
                        .To<glm::vec3>([transform] { return transform->LocalPosition(); },
                                       [transform](glm::vec3 p) { transform->SetLocalPosition(p); }, position,
                                       SLIDE_DURATION)
                        .SetEase(engine::Ease::InOutCubic)
                        .SetSnapping(true)
                        .SetUpdate(true)
                        .SetTarget(transform)
                        .SetLink(this);
}

void Hider::Hide() {
    Prepare();
    SlideTo(HiddenPosition());
    DisableButtons();
}

void Hider::HideImmediate() {
    Prepare();
    GetTransform().SetLocalPosition(HiddenPosition());
    DisableButtons();
}

void Hider::Show() {
    Prepare();
    SlideTo(*OriginalPosition);
    // Attached after SlideTo, because that call creates the tween the callback belongs to.
    MovementTween.OnComplete([this] { EnableButtons(); });
}

void Hider::ShowImmediate() {
    Prepare();
    GetTransform().SetLocalPosition(*OriginalPosition);
    EnableButtons();
}

void Hider::DisableButtons() {
    SetButtonsInteractable(false);
}

void Hider::EnableButtons() {
    SetButtonsInteractable(true);
}

void Hider::SetButtonsInteractable(bool interactable) {
    for (engine::Button* button : GetGameObject().GetComponentsInChildren<engine::Button>())
        button->SetInteractable(interactable);
}

void SlideIn(const std::vector<Hider*>& hiders) {
    for (Hider* hider : hiders) {
        // Gives the slide its starting point, and remembers the shown position before moving a
        // panel that has not started yet.
        hider->HideImmediate();
        hider->Show();
    }
}

void SlideOut(const std::vector<Hider*>& hiders) {
    for (Hider* hider : hiders)
        hider->Hide();
}

void SlideBack(const std::vector<Hider*>& hiders) {
    for (Hider* hider : hiders)
        hider->Show();
}

void JumpBack(const std::vector<Hider*>& hiders) {
    for (Hider* hider : hiders)
        hider->ShowImmediate();
}

}  // namespace velmora
