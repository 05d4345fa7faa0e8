#pragma once
// The stage's last wave is cleared: the player has won the stage.
#include "core/IGameEvent.h"

namespace velmora {

struct StageDefeatedEvent : IGameEvent {};

}  // namespace velmora
