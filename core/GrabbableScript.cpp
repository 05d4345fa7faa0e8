/*
 * Turns a pointer down into the controller's OnGrabbed call, or drops it when no receiver
 * resolves.
 */
#include "core/GrabbableScript.h"

#include "core/IPointerReceiver.h"

namespace velmora {

void GrabbableScript::OnPointerDown(const engine::PointerEventData& data) {
    if (IPointerReceiver* receiver = IPointerReceiver::From(GameController)) receiver->OnGrabbed(data);
}

}  // namespace velmora
