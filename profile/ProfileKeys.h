#pragma once
// The profile's stored keys. "{0}" keys end in the decimal number of the spell
// (0 to 3) or skin (0 to 24): "SpellDamage_0", "MagicMissileSkinCards_13".
#include <map>
#include <stdexcept>
#include <string>

#include "core/SkillEnum.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace velmora::profile_keys {

inline constexpr const char* GOLD = "Gold";
inline constexpr const char* STAGE = "Stage";
inline constexpr const char* MANA = "Mana";
inline constexpr const char* MAX_HP_LEVEL = "MaxHpLevel";
inline constexpr const char* CRYSTAL_CARD_FRAGMENTS = "CrystalCardFragments";
inline constexpr const char* CRYSTAL_BONUS_UNLOCKS = "CrystalBonusUnlocks";
inline constexpr const char* MAGIC_MISSILE_SKIN = "MagicMissileSkin";
inline constexpr const char* TOP_GOLD = "TopGold";

inline std::string SpellDamage(SkillEnum skill) {
    return "SpellDamage_" + std::to_string(static_cast<int>(skill));
}
inline std::string SpellCardFragments(SkillEnum skill) {
    return "SpellCardFragments_" + std::to_string(static_cast<int>(skill));
}
inline std::string SpellBonusUnlock(SkillEnum skill) {
    return "SpellBonusUnlock_" + std::to_string(static_cast<int>(skill));
}
inline std::string SkinCards(MagicMissileSkinsEnum skin) {
    return "MagicMissileSkinCards_" + std::to_string(static_cast<int>(skin));
}
inline std::string SkinUnlocks(MagicMissileSkinsEnum skin) {
    return "MagicMissileSkinUnlocks_" + std::to_string(static_cast<int>(skin));
}

// The entry of a per-spell map; std::invalid_argument for a value that is no spell.
template <class Map>
auto& SpellEntry(Map& map, SkillEnum skill) {
    auto it = map.find(skill);
    if (it == map.end())
        throw std::invalid_argument("PlayerService: " + std::to_string(static_cast<int>(skill)) +
                                    " is not a spell");
    return it->second;
}

}  // namespace velmora::profile_keys
