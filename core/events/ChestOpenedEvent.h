#pragma once
// A captured chest was opened in the summary. Created empty and filled in by the
// chest; a listener may rewrite DropType and later listeners see the new kind.
#include "core/ChestDropTypeEnum.h"
#include "core/IGameEvent.h"

namespace engine {
class Transform;
}

namespace velmora {

struct ChestOpenedEvent : IGameEvent {
    ChestDropTypeEnum DropType = ChestDropTypeEnum::Gold;
    // The opened chest's transform. Valid while the event is dispatched; a listener
    // that keeps it longer holds a handle to its game object instead.
    engine::Transform* ChestTrans = nullptr;
};

}  // namespace velmora
