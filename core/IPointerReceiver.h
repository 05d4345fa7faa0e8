#pragma once
// The gameplay controller's side of pointer input: what the play area and
// grabbable objects forward to it.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace velmora {

class IPointerReceiver {
public:
    virtual ~IPointerReceiver() = default;

    // A pointer went down on the play area.
    virtual void OnPointerDown(const engine::PointerEventData& data) = 0;
    // A pointer that went down on the play area came up, or was taken back by the
    // system (`canceled`: it casts nothing).
    virtual void OnPointerUp(const engine::PointerEventData& data) = 0;
    // A pointer went down on a grabbable object.
    virtual void OnGrabbed(const engine::PointerEventData& data) = 0;

    // The receiver behind a scene reference, or nullptr when it is gone or is no receiver.
    static IPointerReceiver* From(const engine::Handle<engine::Component>& reference) {
        return dynamic_cast<IPointerReceiver*>(reference.Get());
    }
};

}  // namespace velmora
