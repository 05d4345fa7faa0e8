#pragma once
// The spells as one table: a row per SkillEnum value, in its order. What tells
// one spell from another is written here once; the spell buttons, their
// sprites, the pool warm-up, the caster's hints and sounds, the chest summary
// and the balance all read it. Tables kept elsewhere for one spell each (the
// buttons' colours and symbols, the templates) assert that they have a row per spell.
#include <cstddef>
#include <iterator>
#include <string>

#include "core/PoolTypeEnum.h"
#include "core/SkillEnum.h"
#include "core/UIClipsEnum.h"

namespace velmora {

// The balance of a spell at level 1 and how it grows (read by SkillRepository).
struct SpellBalance {
    int BaseDamage;                     // damage at level 1
    int BaseDamageUpgradeCost;          // price of level 1; the scale of the later ones
    float BaseCooldown;                 // seconds the spell rests after a cast
    float UpgradeDamageMultiplier;      // proportional damage growth per level
    float DamageUpgradeCostMultiplier;  // price growth per level
    float IndirectDamageMultiplier;     // splash damage per direct damage
    float ExplosionRadius;              // world units, before the spell bonus
};

struct SpellRow {
    SkillEnum Skill;
    const char* Name;        // one word, in sprite and object names ("UI/Skills/FireBall", "SkillFireBall")
    const char* Title;       // as the player reads it ("Fireball card fragment")
    const char* BalanceKey;  // the balance report's word for it ("fireball:2")
    int StartLevel;          // damage level of a fresh profile: only the missile starts bought
    bool CostsMana;          // needs a mana point to be selected and spends it when cast
    bool DropsCards;         // its card fragments come in chests (the bolt fall's never do)
    bool BonusWidensBlast;   // each bonus unlock widens its blast by a quarter (else it adds casts)
    PoolTypeEnum Pool;       // what a cast fetches from the pool
    const char* PoolName;    // the warm-up's word for one pooled object ("the bolt template is empty")
    int PoolWarmUp;          // pooled objects made while loading
    UIClipsEnum SelectClip;  // the sound of its selection
    float SelectVolume;
    const char* Hint;     // the hint while it is selected; nullptr: selected only for its cast
    const char* AimHint;  // the hint while it is aimed; nullptr: not aimed
    SpellBalance Balance;
};

// clang-format off
inline constexpr SpellRow SPELLS[] = {
    {SkillEnum::MagicMissile, "MagicMissile", "Magic missile", "missile", 1, false, true, false,
     PoolTypeEnum::Projectile_MagicMissile, "magic missile", 10, UIClipsEnum::MagicMissileSelected, 0.25f,
     "Tap to launch a magic missile.", nullptr,
     //damage price cooldown growth price growth indirect radius
     {1,     60,   0.2f,    0.01f,  1.09f,       1.f,     2.f}},
    {SkillEnum::FireBall, "FireBall", "Fireball", "fireball", 0, true, true, true,
     PoolTypeEnum::Projectile_Fireball, "fireball", 3, UIClipsEnum::FireballSelected, 0.25f,
     "Tap and hold to target the fireball.", "Now release to lob the fireball.",
     {3,     60,   5.f,     0.02f,  1.09f,       1.f,     8.f}},
    {SkillEnum::MagicSpear, "MagicSpear", "Magic spear", "spear", 0, true, true, true,
     PoolTypeEnum::Projectile_IceSpearhead, "ice spearhead", 3, UIClipsEnum::MagicSpearSelected, 0.25f,
     "Tap and hold to target the spear.", "Now release to launch the spear.",
     {3,     60,   2.f,     0.02f,  1.09f,       1.f,     2.f}},
    {SkillEnum::BoltFall, "BoltFall", "Bolt fall", "boltfall", 0, false, false, false,
     PoolTypeEnum::Projectile_BoltFall, "bolt", 20, UIClipsEnum::LightningStormSelected, 0.5f,
     nullptr, nullptr,
     {2,     200,  30.f,    0.02f,  1.09f,       1.f,     4.f}},
};
// clang-format on

static_assert(std::size(SPELLS) == SKILL_COUNT, "a row per SkillEnum value");
constexpr bool SpellsInEnumOrder() {
    for (size_t i = 0; i < std::size(SPELLS); ++i)
        if (static_cast<size_t>(SPELLS[i].Skill) != i) return false;
    return true;
}
static_assert(SpellsInEnumOrder(), "row i is the spell whose SkillEnum value is i");

// The row of a spell (its value must be a spell's).
constexpr const SpellRow& Spell(SkillEnum skill) {
    return SPELLS[static_cast<size_t>(skill)];
}

// The name of a spell's button on the spell bar ("SkillFireBall").
inline std::string SpellButtonName(SkillEnum skill) {
    return std::string("Skill") + Spell(skill).Name;
}

}  // namespace velmora
