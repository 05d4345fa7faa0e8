/*
 * Passes pointer downs and ups on unchanged, looking the controller up afresh for each event;
 * without a receiver the event is dropped.
 */
#include "core/ClickCatcher.h"

#include "core/IPointerReceiver.h"

namespace velmora {

void ClickCatcher::OnPointerDown(const engine::PointerEventData& data) {
    if (IPointerReceiver* receiver = IPointerReceiver::From(GameController)) receiver->OnPointerDown(data);
}

void ClickCatcher::OnPointerUp(const engine::PointerEventData& data) {
    if (IPointerReceiver* receiver = IPointerReceiver::From(GameController)) receiver->OnPointerUp(data);
}

}  // namespace velmora
