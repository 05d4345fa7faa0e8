#pragma once
// Where an enemy tower stands in its cycle: empty, held by a conqueror and
// firing, or brought down until the next wave restores it.

namespace velmora {

enum class TowerState { Empty = 0, TakenOver = 1, Destroyed = 2 };

}  // namespace velmora
