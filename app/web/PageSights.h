#pragma once
// Where the page's test looks at the scenery: a point inside the nearest pine
// the player sees and one on the tower's roof, in drawable pixels with the
// origin at the bottom left, as part of Module.probe():
//   "sights":{"pine":[x,y],"roof":[x,y]}
// A point is left out while no control leaves it in view. The test compares
// the page's colours there with the window's picture of the same view.
#include <string>

namespace engine {
class World;
}

namespace velmora {

// `,"sights":{...}` for the probe's line.
std::string SightsJson(engine::World& world);

}  // namespace velmora
