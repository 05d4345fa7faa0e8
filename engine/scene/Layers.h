#pragma once
// Named layers (0..31) and layer masks. The table is fixed for the whole game.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace Layers {
constexpr int Default = 0;
constexpr int UI = 1;
constexpr int Terrain = 2;
constexpr int Building = 3;
constexpr int Creature = 4;
constexpr int Foliage = 5;
constexpr int Projectile = 6;
constexpr int OverUI = 7;
constexpr int Enemy = 8;
constexpr int IgnoreRaycast = 9;
constexpr int Water = 10;
constexpr int Coin = 11;
constexpr int Count = 32;

// -1 for a name that is not a layer.
int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
constexpr uint32_t Bit(int layer) {
    return layer >= 0 && layer < Count ? (1u << layer) : 0u;
}
constexpr uint32_t ALL = 0xFFFFFFFFu;
}  // namespace Layers

}  // namespace engine
