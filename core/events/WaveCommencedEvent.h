#pragma once
// A wave of the stage begins.
#include <cstdint>

#include "core/IGameEvent.h"

namespace velmora {

struct WaveCommencedEvent : IGameEvent {
    WaveCommencedEvent(int32_t wave, int32_t maxWaves, int32_t stage)
        : Wave(wave), MaxWaves(maxWaves), Stage(stage) {}
    int32_t Wave;      // 1-based number of the wave starting
    int32_t MaxWaves;  // waves in the stage
    int32_t Stage;     // stage number
};

}  // namespace velmora
