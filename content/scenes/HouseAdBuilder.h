#pragma once
// The full-screen overlay of our house video ads: a dark backdrop that takes
// every tap, a panel promoting the missile skins, the "Advertisement" caption,
// a countdown and a Skip button (hidden; the network shows it when allowed).
#include "ads/HouseVideoAdNetwork.h"

namespace engine {
class World;
}

namespace velmora {

class HouseAdBuilder {
public:
    // Above every other canvas of the game.
    static constexpr int SORTING_ORDER = 100;

    static HouseAdView Build(engine::World& world);
};

}  // namespace velmora
