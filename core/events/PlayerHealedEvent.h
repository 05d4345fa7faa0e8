#pragma once
// The crystal was healed by Amount.
#include <cstdint>

#include "core/IGameEvent.h"

namespace velmora {

struct PlayerHealedEvent : IGameEvent {
    explicit PlayerHealedEvent(int32_t amount) : Amount(amount) {}
    int32_t Amount;
};

}  // namespace velmora
