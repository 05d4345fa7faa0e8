#pragma once
// The crystal has shattered: the stage is lost.
#include "core/IGameEvent.h"

namespace velmora {

struct PlayerDefeatedEvent : IGameEvent {};

}  // namespace velmora
