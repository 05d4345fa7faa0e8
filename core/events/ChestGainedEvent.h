#pragma once
// A chest dropped by a killed enemy has landed in the world. Created empty and
// filled in by the chest.
#include "core/IGameEvent.h"
#include "engine/scene/Object.h"

namespace velmora {

class DropChest;

struct ChestGainedEvent : IGameEvent {
    engine::Handle<DropChest> Chest;
};

}  // namespace velmora
