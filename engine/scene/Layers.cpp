/*
 * Translates between layer names and numbers, using a name's position in one fixed table as its
 * number.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine::Layers {
namespace {

// The order must match the constants in Layers.h.
constexpr std::array<std::string_view, 12> NAMES = {
    "Default",    "UI",     "Terrain", "Building",       "Creature", "Foliage",
    "Projectile", "OverUI", "Enemy",   "Ignore Raycast", "Water",    "Coin"};

}  // namespace

int NameToLayer(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<int>(i);
    return -1;
}

// Numbers 12 to 31 are valid mask bits but have no name, so they give an empty view.
std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(NAMES.size())) return {};
    return NAMES[static_cast<size_t>(layer)];
}

// "Terrain" and "Coin" give 4 + 2048 = 2052; an unknown name becomes -1, for which Bit returns 0.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace engine::Layers
