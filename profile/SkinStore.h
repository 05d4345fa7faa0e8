#pragma once
// The fixed catalogue of magic-missile skins: 22 of the 25 skin values, in the
// order the skin menu and the chests list them. Read-only after construction.
#include <array>
#include <utility>
#include <vector>

#include "profile/MagicMissileSkin.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace velmora {

class SkinStore {
public:
    SkinStore();

    // The record of a catalogued skin; std::invalid_argument for any other value.
    const MagicMissileSkin& GetSkin(MagicMissileSkinsEnum skin) const;
    // A new list of the catalogued skins in catalogue order.
    std::vector<MagicMissileSkinsEnum> GetAllSkins() const;
    bool Contains(MagicMissileSkinsEnum skin) const;

private:
    void Add(MagicMissileSkinsEnum skin, const char* displayName, int cardsRequired, int dropsAfterStage,
             const char* iconImage);

    std::vector<std::pair<MagicMissileSkinsEnum, MagicMissileSkin>> magicMissileSkins;  // catalogue order
    std::array<int, MAGIC_MISSILE_SKIN_COUNT> positionOf;                               // -1: not catalogued
};

}  // namespace velmora
