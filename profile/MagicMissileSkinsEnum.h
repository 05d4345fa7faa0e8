#pragma once
// The magic missile's skins. The number is also the skin's index in the missile's
// template list and the number in its stored keys ("MagicMissileSkinCards_13" is Spaz).
// Fluff, Soul and Void have templates but are not in the catalogue (SkinStore).
#include <cstdint>

namespace velmora {

enum class MagicMissileSkinsEnum : int32_t {
    ArcaneMega = 0,
    Dazzle = 1,
    Fluff = 2,
    Ghost = 3,
    GoldBall = 4,
    GreenVortex = 5,
    LightningBlue = 6,
    LightningGold = 7,
    Mesmerize = 8,
    Rift = 9,
    Snowball = 10,
    Soul = 11,
    SpaceSparkle = 12,
    Spaz = 13,
    Spiky = 14,
    Void = 15,
    EarthMega = 16,
    FireMega = 17,
    FrostMega = 18,
    LifeMega = 19,
    LightMega = 20,
    LightningMega = 21,
    ShadowMega = 22,
    StormMega = 23,
    WaterMega = 24,
};

// Number of skin values, and of magic-missile templates.
constexpr int MAGIC_MISSILE_SKIN_COUNT = 25;

// True for the numbers 0 to 24 (a stored number may be anything).
constexpr bool IsMagicMissileSkin(MagicMissileSkinsEnum skin) {
    return static_cast<int32_t>(skin) >= 0 && static_cast<int32_t>(skin) < MAGIC_MISSILE_SKIN_COUNT;
}

}  // namespace velmora
