#pragma once
// Covers the play area of the in-game interface and hands every pointer down
// and up on it to the gameplay controller.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace velmora {

class ClickCatcher : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    // The receiving controller (an IPointerReceiver), set by the scene.
    engine::Handle<engine::Component> GameController;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};

}  // namespace velmora
