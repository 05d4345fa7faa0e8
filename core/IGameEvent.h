#pragma once
// Marks a record that travels on the GameEventBus.

namespace velmora {

struct IGameEvent {};

}  // namespace velmora
