#pragma once
// A pressable control: a click (press and release on it) calls its listeners
// while it is interactable.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners;
};

class Button : public Component, public IPointerClickHandler {
public:
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    ButtonClickedEvent OnClick;

    // As a click would: calls the listeners when active and interactable.
    void Press();
    void OnPointerClick(const PointerEventData& data) override;

private:
    bool interactable = true;
};

}  // namespace engine
