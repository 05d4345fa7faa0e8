#pragma once
// The mana changed; the HUD reads the new value from the profile.
#include "core/IGameEvent.h"

namespace velmora {

struct ManaChangedEvent : IGameEvent {};

}  // namespace velmora
