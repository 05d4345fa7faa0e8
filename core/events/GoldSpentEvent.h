#pragma once
// Gold was spent (already taken from the profile).
#include <cstdint>

#include "core/IGameEvent.h"

namespace velmora {

struct GoldSpentEvent : IGameEvent {
    explicit GoldSpentEvent(int32_t amount) : Amount(amount) {}
    int32_t Amount;
};

}  // namespace velmora
