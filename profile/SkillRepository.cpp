/*
 * Holds the balance table of the four spells and answers a query by finding the spell's record,
 * then applying the level formula where there is one.
 */
#include "profile/SkillRepository.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "profile/BalanceMath.h"

namespace velmora {

SkillRepository::SkillRepository() {
    //                      damage  price  cooldown  growth  price growth  indirect  radius
    skillData.emplace(SkillEnum::MagicMissile, SkillData(1, 60, 0.2f, 0.01f, 1.09f, 1.f, 2.f));
    skillData.emplace(SkillEnum::FireBall, SkillData(3, 60, 5.f, 0.02f, 1.09f, 1.f, 8.f));
    skillData.emplace(SkillEnum::MagicSpear, SkillData(3, 60, 2.f, 0.02f, 1.09f, 1.f, 2.f));
    skillData.emplace(SkillEnum::BoltFall, SkillData(2, 200, 30.f, 0.02f, 1.09f, 1.f, 4.f));
}

// The getters below all look up here first, so an unknown spell throws before its level is
// checked.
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

// All four spells have a multiplier of 1, so splash damage equals direct damage as long as a float
// holds the value exactly.
int SkillRepository::GetIndirectDamage(SkillEnum key, int level) const {
    const SkillData& data = Get(key);
    return FloorToInt(data.IndirectDamageMultiplier * static_cast<float>(data.GetDamage(level)));
}

// This is the unboosted radius. PlayerService widens it for FireBall and MagicSpear: 8 with a
// bonus count of 2 becomes 8 x 1.5 = 12.
float SkillRepository::GetSkillExplosionRadius(SkillEnum key) const {
    return Get(key).ExplosionRadius;
}

float SkillRepository::GetCooldown(SkillEnum key) const {
    return Get(key).BaseCooldown;
}

// Each price is worked out from the base price, not from the previous one, so rounding losses do
// not add up. MagicMissile costs 60 at level 1, 65 at level 2 (65.4 floored) and 71 at level 3
// (71.28 floored).
int SkillRepository::GetDamageUpgradeCost(SkillEnum key, int level) const {
    const SkillData& data = Get(key);
    float growth = std::pow(data.DamageUpgradeCostMultiplier, LevelExponent(level));
    return FloorToInt(growth * static_cast<float>(data.BaseDamageUpgradeCost));
}

}  // namespace velmora
