#pragma once
// The balance record of one spell. Fixed at construction, except that the damage
// of each level is remembered once computed.
#include <vector>

namespace velmora {

class SkillData {
public:
    // Past this many levels the damage is still computed, just no longer remembered.
    static constexpr int MAX_CACHED_LEVELS = 1 << 16;

    SkillData(int baseDamage, int baseDamageUpgradeCost, float baseCooldown, float upgradeDamageMultiplier,
              float damageUpgradeCostMultiplier, float indirectDamageMultiplier, float explosionRadius);

    int BaseDamage;                     // damage at level 1
    int BaseDamageUpgradeCost;          // price scale of the levels
    float BaseCooldown;                 // seconds the spell rests after a cast
    float UpgradeDamageMultiplier;      // proportional damage growth per level
    float DamageUpgradeCostMultiplier;  // price growth per level
    float IndirectDamageMultiplier;     // splash damage per direct damage
    float ExplosionRadius;              // world units, before the spell bonus

    // Damage at a level of 1 or more: each level adds 1 plus the floored growth of the
    // previous one, in single precision. Saturates at INT_MAX. std::invalid_argument below 1.
    int GetDamage(int level) const;
    // Damage by level, index 0 for level 1.
    const std::vector<int>& DamageCache() const { return damageCache; }

private:
    int NextDamage(int damage) const;

    mutable std::vector<int> damageCache;
};

}  // namespace velmora
