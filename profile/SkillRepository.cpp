/*
 * Serves damage, splash damage, cooldown, blast radius and upgrade prices by spell, from a map
 * filled once out of the SPELLS table. Lookups go through Get, so a value that is no spell throws
 * before any arithmetic. Damage by level comes from the spell's own record, while splash damage
 * and prices are worked out here and floored.
 */
#include "profile/SkillRepository.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/SpellTable.h"
#include "profile/BalanceMath.h"

namespace velmora {

SkillRepository::SkillRepository() {
    for (const SpellRow& spell : SPELLS) {
        const SpellBalance& b = spell.Balance;
        skillData.emplace(spell.Skill, SkillData(b.BaseDamage, b.BaseDamageUpgradeCost, b.BaseCooldown,
                                                 b.UpgradeDamageMultiplier, b.DamageUpgradeCostMultiplier,
                                                 b.IndirectDamageMultiplier, b.ExplosionRadius));
    }
}

const SkillData& SkillRepository::Get(SkillEnum key) const {
    auto it = skillData.find(key);
    if (it == skillData.end())
        throw std::invalid_argument("SkillRepository: " + std::to_string(static_cast<int>(key)) +
                                    " is not a spell");
    return it->second;
}

int SkillRepository::GetDamage(SkillEnum key, int level) const {
    return Get(key).GetDamage(level);
}

int SkillRepository::GetIndirectDamage(SkillEnum key, int level) const {
    const SkillData& data = Get(key);
    // Scales damage that is already a whole number, then floors again: damage 15 at a multiplier
    // of 0.5 gives 7.
    return FloorToInt(data.IndirectDamageMultiplier * static_cast<float>(data.GetDamage(level)));
}

float SkillRepository::GetSkillExplosionRadius(SkillEnum key) const {
    return Get(key).ExplosionRadius;
}

float SkillRepository::GetCooldown(SkillEnum key) const {
    return Get(key).BaseCooldown;
}

int SkillRepository::GetDamageUpgradeCost(SkillEnum key, int level) const {
    const SkillData& data = Get(key);
    // With a multiplier of 1.5 and a base price of 100, level 3 costs floor(1.5^2 x 100) = 225.
    float growth = std::pow(data.DamageUpgradeCostMultiplier, LevelExponent(level));
    return FloorToInt(growth * static_cast<float>(data.BaseDamageUpgradeCost));
}

}  // namespace velmora
