#pragma once
// Gold was received (already added to the profile).
#include <cstdint>

#include "core/IGameEvent.h"

namespace velmora {

struct GoldGainedEvent : IGameEvent {
    explicit GoldGainedEvent(int32_t amount) : Amount(amount) {}
    int32_t Amount;
};

}  // namespace velmora
