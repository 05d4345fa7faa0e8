#pragma once
// An enemy died. Created empty and filled in by the wave manager.
#include <cstdint>

#include <glm/vec3.hpp>

#include "core/IGameEvent.h"

namespace velmora {

struct CreatureKilledEvent : IGameEvent {
    glm::vec3 Position{0.f};  // world position of the kill
    int32_t GoldReward = 0;   // gold granted for the kill
};

}  // namespace velmora
