#pragma once
// The spells' balance: one SkillData per spell, and the damage and price by level.
#include <map>

#include "core/SkillEnum.h"
#include "profile/IRepository.h"
#include "profile/SkillData.h"

namespace velmora {

class SkillRepository : public IRepository<SkillEnum, SkillData> {
public:
    SkillRepository();

    // The spell's record; std::invalid_argument for a value that is no spell.
    const SkillData& Get(SkillEnum key) const override;
    // Damage at a level of 1 or more (std::invalid_argument below 1).
    int GetDamage(SkillEnum key, int level) const;
    // floor(IndirectDamageMultiplier x damage) at a level of 1 or more.
    int GetIndirectDamage(SkillEnum key, int level) const;
    float GetSkillExplosionRadius(SkillEnum key) const;
    float GetCooldown(SkillEnum key) const;
    // Gold that buying `level` costs: floor(multiplier ^ (level - 1) x base price), in
    // single precision; level 1 (unlocking) costs the base price. Saturates at INT_MAX.
    int GetDamageUpgradeCost(SkillEnum key, int level) const;

private:
    std::map<SkillEnum, SkillData> skillData;
};

}  // namespace velmora
