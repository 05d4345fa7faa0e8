#pragma once
// The maximum health was bought up; health is at the new maximum.
#include "core/IGameEvent.h"

namespace velmora {

struct MaxHpUpgradedEvent : IGameEvent {};

}  // namespace velmora
