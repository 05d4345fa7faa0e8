#include "engine/ui/Button.h"

namespace engine {

void ButtonClickedEvent::Invoke() {
    // A listener may replace the listeners; call the ones present at the click.
    auto snapshot = listeners;
    for (auto& l : snapshot)
        l();
}

void Button::Press() {
    if (interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine
