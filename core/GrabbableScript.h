#pragma once
// Sits on something the player can pick up (a fireball): a pointer going down
// on it is handed to the gameplay controller as a grab.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace velmora {

class GrabbableScript : public engine::Component, public engine::IPointerDownHandler {
public:
    // The receiving controller (an IPointerReceiver), set by the scene.
    engine::Handle<engine::Component> GameController;

    void OnPointerDown(const engine::PointerEventData& data) override;
};

}  // namespace velmora
