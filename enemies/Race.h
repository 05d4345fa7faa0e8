#pragma once
// One enemy kind as the wave spawner sees it: its template variants, in order.
// Only the first variant spawns, except for the second boss race, whose variant
// is drawn per stage.
#include <vector>

#include "engine/scene/Template.h"

namespace velmora {

struct Race {
    std::vector<engine::Template> RaceVariants;
};

}  // namespace velmora
