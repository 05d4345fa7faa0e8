#pragma once
// The enemy templates' settings, one struct per template, all in this file so a
// designer tunes the whole cast in one place. Health per stage is
// PerStageHpMultiplier x s - floor(PerStageSecondHpMultiplier x s) for walkers and
// PerStageHpMultiplier x s + PerStageSecondHpMultiplier x s^2 / 100 for bosses;
// damage compounds by AttackIncrease a stage.
#include <string>

#include <glm/vec4.hpp>

#include "content/meshes/Palette.h"

namespace velmora {

enum class EnemyKindEnum { Runner, Boss, Conqueror, Exploder, Shooter };
enum class EnemyWeaponEnum { Spear, Sword, Club, Bomb, Bow, Staff, Axe, Banner };

struct EnemyLook {
    glm::vec4 Skin = palette::SKIN;
    glm::vec4 Cloth = palette::CLOTH_RED;
    glm::vec4 Accent = palette::IRON;
    EnemyWeaponEnum Weapon = EnemyWeaponEnum::Spear;
    float Scale = 1.f;   // of the whole body (about 1.9 units tall at 1)
    bool Horns = false;  // bosses
    bool Belly = false;  // a round body (the bomb carrier)
};

struct EnemySettings {
    std::string Name;
    EnemyKindEnum Kind = EnemyKindEnum::Runner;
    EnemyLook Look;
    float PerStageHpMultiplier = 1.f;
    float PerStageSecondHpMultiplier = 0.f;
    float MoveDuration = 20.f;
    float AttackDmg = 2.f;
    float AttackInterval = 2.f;
    float AttackIncrease = 0.1f;
    float AttackAnimationDelay = 0.5f;
    // Above the feet, in the body's own units: the template scales it with the body.
    float HealthBarYOffset = 2.3f;
    // Shooters.
    bool IsBeam = false;
    float ProjectileYOffset = 0.8f;
    // Seconds of one pass of the run and attack clips at this body's pace.
    float RunCycle = 0.6f;
    float AttackClip = 0.8f;
};

namespace enemy_settings {

inline EnemySettings Spearman() {
    EnemySettings s;
    s.Name = "Spearman";
    s.Kind = EnemyKindEnum::Runner;
    s.Look = {palette::SKIN, palette::CLOTH_RED, palette::IRON, EnemyWeaponEnum::Spear};
    s.PerStageHpMultiplier = 2.f;
    s.MoveDuration = 24.f;
    s.AttackDmg = 1.f;
    s.AttackInterval = 2.f;
    return s;
}

inline EnemySettings Swordsman() {
    EnemySettings s;
    s.Name = "Swordsman";
    s.Kind = EnemyKindEnum::Runner;
    s.Look = {palette::SKIN_DARK, palette::CLOTH_BLUE, palette::IRON, EnemyWeaponEnum::Sword, 1.1f};
    s.PerStageHpMultiplier = 4.f;
    s.MoveDuration = 28.f;
    s.AttackDmg = 2.f;
    s.AttackInterval = 1.8f;
    return s;
}

// The grunt carries a bomb: it hops along its road and finally leaps onto the crystal.
inline EnemySettings Grunt() {
    EnemySettings s;
    s.Name = "Grunt";
    s.Kind = EnemyKindEnum::Exploder;
    s.Look = {palette::SKIN, palette::CLOTH_PURPLE, palette::ROCK_DARK, EnemyWeaponEnum::Bomb, 1.2f, false,
              true};
    s.PerStageHpMultiplier = 6.f;
    s.MoveDuration = 30.f;
    s.AttackDmg = 10.f;
    s.AttackInterval = 3.f;
    s.HealthBarYOffset = 2.45f;
    return s;
}

inline EnemySettings Archer() {
    EnemySettings s;
    s.Name = "Archer";
    s.Kind = EnemyKindEnum::Shooter;
    s.Look = {palette::SKIN, palette::GRASS_DARK, palette::WOOD, EnemyWeaponEnum::Bow};
    s.PerStageHpMultiplier = 3.f;
    s.MoveDuration = 26.f;
    s.AttackDmg = 1.5f;
    s.AttackInterval = 2.5f;
    s.IsBeam = false;
    s.ProjectileYOffset = 1.3f;
    return s;
}

inline EnemySettings Mage() {
    EnemySettings s;
    s.Name = "Mage";
    s.Kind = EnemyKindEnum::Shooter;
    s.Look = {palette::SKIN_DARK, palette::CLOTH_PURPLE, palette::ARCANE, EnemyWeaponEnum::Staff};
    s.PerStageHpMultiplier = 4.f;
    s.MoveDuration = 28.f;
    s.AttackDmg = 1.f;
    s.AttackInterval = 1.5f;
    s.IsBeam = true;
    s.ProjectileYOffset = 1.4f;
    return s;
}

// Boss race 0.
inline EnemySettings Ogre() {
    EnemySettings s;
    s.Name = "Ogre";
    s.Kind = EnemyKindEnum::Boss;
    s.Look = {palette::SKIN_DARK, palette::BARK, palette::WOOD, EnemyWeaponEnum::Club, 1.9f, true};
    s.PerStageHpMultiplier = 40.f;
    s.PerStageSecondHpMultiplier = 25.f;
    s.MoveDuration = 40.f;
    s.AttackDmg = 8.f;
    s.AttackInterval = 3.f;
    s.AttackAnimationDelay = 0.7f;
    s.HealthBarYOffset = 2.55f;  // above the horns
    s.RunCycle = 0.9f;
    s.AttackClip = 1.1f;
    return s;
}

// Boss race 1, variant 0.
inline EnemySettings Warlord() {
    EnemySettings s;
    s.Name = "Warlord";
    s.Kind = EnemyKindEnum::Boss;
    s.Look = {palette::SKIN, palette::CLOTH_RED, palette::IRON, EnemyWeaponEnum::Axe, 1.7f, true};
    s.PerStageHpMultiplier = 32.f;
    s.PerStageSecondHpMultiplier = 30.f;
    s.MoveDuration = 34.f;
    s.AttackDmg = 7.f;
    s.AttackInterval = 2.5f;
    s.HealthBarYOffset = 2.55f;  // above the horns
    s.RunCycle = 0.8f;
    s.AttackClip = 1.f;
    return s;
}

// Boss race 1, variant 1: the frost warlord, slower and tougher.
inline EnemySettings FrostWarlord() {
    EnemySettings s = Warlord();
    s.Name = "FrostWarlord";
    s.Look.Cloth = palette::CLOTH_BLUE;
    s.Look.Accent = palette::ICE;
    s.Look.Scale = 1.85f;
    s.PerStageHpMultiplier = 38.f;
    s.MoveDuration = 38.f;
    s.AttackDmg = 9.f;
    return s;
}

inline EnemySettings Conqueror() {
    EnemySettings s;
    s.Name = "Conqueror";
    s.Kind = EnemyKindEnum::Conqueror;
    s.Look = {palette::SKIN_DARK, palette::CLOTH_PURPLE, palette::GOLD, EnemyWeaponEnum::Banner, 1.15f};
    s.PerStageHpMultiplier = 5.f;
    s.MoveDuration = 26.f;
    s.AttackDmg = 3.f;  // each of the captured tower's shots
    s.AttackInterval = 4.f;
    return s;
}

}  // namespace enemy_settings

}  // namespace velmora
