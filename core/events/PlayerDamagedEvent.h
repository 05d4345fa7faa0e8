#pragma once
// The crystal took damage. Damage is as requested, before health was clamped at 0.
#include "core/IGameEvent.h"

namespace velmora {

struct PlayerDamagedEvent : IGameEvent {
    explicit PlayerDamagedEvent(float damage) : Damage(damage) {}
    float Damage;
};

}  // namespace velmora
