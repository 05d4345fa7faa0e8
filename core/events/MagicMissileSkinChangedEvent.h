#pragma once
// Another magic-missile skin was selected.
#include "core/IGameEvent.h"

namespace velmora {

struct MagicMissileSkinChangedEvent : IGameEvent {};

}  // namespace velmora
