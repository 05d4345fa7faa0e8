/*
 * Builds the skin catalogue once, in the constructor, and answers lookups from it. The records sit
 * in a vector that fixes the listing order, and an array indexed by the skin's enum number gives
 * the position of each record in that vector. Add must keep the two in step, as the lookups trust
 * the stored position without checking it against the record.
 */
#include "profile/SkinStore.h"

#include <stdexcept>
#include <string>

namespace velmora {

using enum MagicMissileSkinsEnum;

// The array has no initial values of its own, so it is filled with -1 before the first Add;
// otherwise Contains would read garbage for skins left out. The order of the calls is the order
// GetAllSkins returns. Moving a row does not affect saved profiles, whose keys use the enum number
// and not the position.
SkinStore::SkinStore() {
    positionOf.fill(-1);
    // The starting skin: always owned, so its cards are never gathered.
    Add(ArcaneMega, "Mega Arcane", 20, 0, "");
    Add(Spaz, "Spaz", 1, 1, "Magic_Missile_Spaz");
    // From here on a new skin becomes droppable every 7 stages.
    Add(Dazzle, "Dazzle", 2, 7, "Magic_Missile_Dazzle");
    Add(Ghost, "Ghost", 2, 14, "Magic_Missile_Ghost");
    Add(GoldBall, "Gold Ball", 3, 21, "Magic_Missile_Gold_Ball");
    Add(FrostMega, "Mega Frost", 3, 28, "Magic_Missile_Frost");
    Add(FireMega, "Mega Fire", 4, 35, "Magic_Missile_Fire");
    Add(StormMega, "Mega Storm", 4, 42, "Magic_Missile_Storm");
    Add(Spiky, "Spiky", 4, 49, "Magic_Missile_Spiky");
    Add(SpaceSparkle, "Space Sparkle", 5, 56, "Magic_Missile_Space_Sparkle");
    Add(LifeMega, "Mega Life", 5, 63, "Magic_Missile_Life");
    Add(LightMega, "Mega Light", 5, 70, "Magic_Missile_Light");
    Add(GreenVortex, "Green Vortex", 6, 77, "Magic_Missile_Green_Vortex");
    Add(Rift, "Rift", 6, 84, "Magic_Missile_Rift");
    Add(Snowball, "Snow Ball", 7, 91, "Magic_Missile_Snow_Ball");
    Add(LightningMega, "Mega Lightning", 7, 98, "Magic_Missile_Lightning");
    Add(LightningBlue, "Blue Lightning", 8, 105, "Magic_Missile_Blue_Lightning");
    Add(LightningGold, "Gold Lightning", 8, 112, "Magic_Missile_Gold_Lightning");
    Add(Mesmerize, "Mesmerize", 9, 119, "Magic_Missile_Mesmerize");
    Add(WaterMega, "Mega Water", 10, 126, "Magic_Missile_Water");
    Add(EarthMega, "Mega Earth", 15, 133, "Magic_Missile_Earth");
    Add(ShadowMega, "Mega Shadow", 20, 140, "Magic_Missile_Shadow");
}

// Each skin may be added once: a second call would list it twice and point the lookup at the later
// record.
void SkinStore::Add(MagicMissileSkinsEnum skin, const char* displayName, int cardsRequired,
                    int dropsAfterStage, const char* iconImage) {
    MagicMissileSkin record(displayName);
    record.CardsRequired = cardsRequired;
    record.DropsAfterStage = dropsAfterStage;
    record.IconImage = iconImage;
    // Taken before the append, the size is the index the new record is about to get: 0 for
    // ArcaneMega, 2 for Dazzle.
    positionOf[static_cast<size_t>(skin)] = static_cast<int>(magicMissileSkins.size());
    magicMissileSkins.emplace_back(skin, std::move(record));
}

// The enum check comes first, so a value it rejects is never used as an array index.
bool SkinStore::Contains(MagicMissileSkinsEnum skin) const {
    return IsMagicMissileSkin(skin) && positionOf[static_cast<size_t>(skin)] >= 0;
}

// The reference points into the catalogue itself and stays valid as long as the store does,
// because nothing is appended after construction.
const MagicMissileSkin& SkinStore::GetSkin(MagicMissileSkinsEnum skin) const {
    if (!Contains(skin))
        throw std::invalid_argument("SkinStore::GetSkin: skin " + std::to_string(static_cast<int>(skin)) +
                                    " is not in the catalogue");
    return magicMissileSkins[static_cast<size_t>(positionOf[static_cast<size_t>(skin)])].second;
}

std::vector<MagicMissileSkinsEnum> SkinStore::GetAllSkins() const {
    std::vector<MagicMissileSkinsEnum> skins;
    skins.reserve(magicMissileSkins.size());
    for (const auto& entry : magicMissileSkins)
        skins.push_back(entry.first);
    return skins;
}

}  // namespace velmora
