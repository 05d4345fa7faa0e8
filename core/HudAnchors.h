#pragma once
// The HUD elements that world things fly to or from, in canvas units (1920x1080,
// y up) from the corner each is anchored to: the coin icon's centre from the top
// right, the mana orb's from the bottom right, chest slot i's from the top left.
// The gameplay interface places its elements by these figures and the flow puts
// its camera anchors (where coins, mana and chests fly) on the same points.
#include <glm/vec2.hpp>

namespace velmora::hud_anchors {

inline constexpr glm::vec2 COIN_ICON_FROM_TOP_RIGHT{-622.f, -98.f};
inline constexpr glm::vec2 MANA_ORB_FROM_BOTTOM_RIGHT{-116.f, 71.f};
inline constexpr float CHEST_SLOT_X = 148.f;
inline constexpr float CHEST_SLOT_FIRST_Y = -313.f;
inline constexpr float CHEST_SLOT_STEP = -150.f;

// Chest slot i's centre height from the top, in canvas units.
inline constexpr float ChestSlotY(int slot) {
    return CHEST_SLOT_FIRST_Y + CHEST_SLOT_STEP * static_cast<float>(slot);
}

}  // namespace velmora::hud_anchors
