/*
 * Computes a spell's damage by level with a recurrence that starts at the base damage, storing the
 * results in a cache that the const getter extends on demand.
 */
#include "profile/SkillData.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "profile/BalanceMath.h"

namespace velmora {

// The braces give the cache one element, the level 1 damage, so back() in GetDamage has a value to
// read from the first call.
SkillData::SkillData(int baseDamage, int baseDamageUpgradeCost, float baseCooldown,
                     float upgradeDamageMultiplier, float damageUpgradeCostMultiplier,
                     float indirectDamageMultiplier, float explosionRadius)
    : BaseDamage(baseDamage),
      BaseDamageUpgradeCost(baseDamageUpgradeCost),
      BaseCooldown(baseCooldown),
      UpgradeDamageMultiplier(upgradeDamageMultiplier),
      DamageUpgradeCostMultiplier(damageUpgradeCostMultiplier),
      IndirectDamageMultiplier(indirectDamageMultiplier),
      ExplosionRadius(explosionRadius),
      damageCache{baseDamage} {}

// The final 1 keeps small damage growing: 3 at a multiplier of 0.02 has a floored growth of 0 and
// still becomes 4, while 120 gains 2 + 1 and becomes 123.
int SkillData::NextDamage(int damage) const {
    int growth = FloorToInt(UpgradeDamageMultiplier * static_cast<float>(damage));
    return SaturatingAdd(SaturatingAdd(damage, growth), 1);
}

int SkillData::GetDamage(int level) const {
    if (level < 1)
        throw std::invalid_argument("SkillData::GetDamage: level " + std::to_string(level) +
                                    " is below 1; a locked spell has no damage");
    size_t index = static_cast<size_t>(level) - 1;
    // Each level needs the one before it, so the gap is filled in order: with base 3 and growth
    // 0.02, level 3 on a fresh cache appends 4 and 5, then returns 5.
    while (index >= damageCache.size()) {
        int last = damageCache.back();
        // Saturated: every higher level deals the same, no need to remember them.
        if (last == INT_MAX) return INT_MAX;
        if (damageCache.size() >= static_cast<size_t>(MAX_CACHED_LEVELS)) {
            // Far levels run the recurrence on, without letting the cache grow unbounded.
            int damage = last;
            // The cache size is also the index of the first level not stored, so the run continues
            // from there.
            for (size_t i = damageCache.size(); i <= index && damage != INT_MAX; ++i)
                damage = NextDamage(damage);
            return damage;
        }
        damageCache.push_back(NextDamage(last));
    }
    return damageCache[index];
}

}  // namespace velmora
