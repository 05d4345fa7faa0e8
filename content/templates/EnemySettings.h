#pragma once
// The enemy templates' settings, a constant record per template, all in this file
// so a designer tunes the whole cast in one place. Health per stage is
// PerStageHpMultiplier x s - floor(PerStageSecondHpMultiplier x s) for walkers and
// PerStageHpMultiplier x s + PerStageSecondHpMultiplier x s^2 / 100 for bosses;
// damage compounds by AttackIncrease a stage.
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
    const char* Name = "";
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

using K = EnemyKindEnum;
using W = EnemyWeaponEnum;
namespace p = palette;

// A row per template, in the record's order: name; kind, look (skin, cloth,
// accent, weapon, scale, horns, belly); health per stage (first and second
// multiplier), move duration, attack damage, attack interval, attack increase a
// stage, attack animation delay, health bar height, beam, shot height, run
// cycle, attack clip.
// clang-format off
inline constexpr EnemySettings SPEARMAN{"Spearman",
    K::Runner,    {p::SKIN,      p::CLOTH_RED,    p::IRON,      W::Spear,  1.f,   false, false},
    2.f,  0.f,  24.f, 1.f,  2.f,  0.1f, 0.5f, 2.3f,  false, 0.8f, 0.6f, 0.8f};
inline constexpr EnemySettings SWORDSMAN{"Swordsman",
    K::Runner,    {p::SKIN_DARK, p::CLOTH_BLUE,   p::IRON,      W::Sword,  1.1f,  false, false},
    4.f,  0.f,  28.f, 2.f,  1.8f, 0.1f, 0.5f, 2.3f,  false, 0.8f, 0.6f, 0.8f};
// The grunt carries a bomb: it hops along its road and finally leaps onto the crystal.
inline constexpr EnemySettings GRUNT{"Grunt",
    K::Exploder,  {p::SKIN,      p::CLOTH_PURPLE, p::ROCK_DARK, W::Bomb,   1.2f,  false, true},
    6.f,  0.f,  30.f, 10.f, 3.f,  0.1f, 0.5f, 2.45f, false, 0.8f, 0.6f, 0.8f};
inline constexpr EnemySettings ARCHER{"Archer",
    K::Shooter,   {p::SKIN,      p::GRASS_DARK,   p::WOOD,      W::Bow,    1.f,   false, false},
    3.f,  0.f,  26.f, 1.5f, 2.5f, 0.1f, 0.5f, 2.3f,  false, 1.3f, 0.6f, 0.8f};
inline constexpr EnemySettings MAGE{"Mage",
    K::Shooter,   {p::SKIN_DARK, p::CLOTH_PURPLE, p::ARCANE,    W::Staff,  1.f,   false, false},
    4.f,  0.f,  28.f, 1.f,  1.5f, 0.1f, 0.5f, 2.3f,  true,  1.4f, 0.6f, 0.8f};
// Boss race 0. A horned boss carries its health bar above the horns.
inline constexpr EnemySettings OGRE{"Ogre",
    K::Boss,      {p::SKIN_DARK, p::BARK,         p::WOOD,      W::Club,   1.9f,  true,  false},
    40.f, 25.f, 40.f, 8.f,  3.f,  0.1f, 0.7f, 2.55f, false, 0.8f, 0.9f, 1.1f};
// Boss race 1, variant 0.
inline constexpr EnemySettings WARLORD{"Warlord",
    K::Boss,      {p::SKIN,      p::CLOTH_RED,    p::IRON,      W::Axe,    1.7f,  true,  false},
    32.f, 30.f, 34.f, 7.f,  2.5f, 0.1f, 0.5f, 2.55f, false, 0.8f, 0.8f, 1.f};
// Boss race 1, variant 1: the warlord in frost colours, bigger, slower and tougher.
inline constexpr EnemySettings FROST_WARLORD{"FrostWarlord",
    K::Boss,      {p::SKIN,      p::CLOTH_BLUE,   p::ICE,       W::Axe,    1.85f, true,  false},
    38.f, 30.f, 38.f, 9.f,  2.5f, 0.1f, 0.5f, 2.55f, false, 0.8f, 0.8f, 1.f};
// Its damage is each of the captured tower's shots.
inline constexpr EnemySettings CONQUEROR{"Conqueror",
    K::Conqueror, {p::SKIN_DARK, p::CLOTH_PURPLE, p::GOLD,      W::Banner, 1.15f, false, false},
    5.f,  0.f,  26.f, 3.f,  4.f,  0.1f, 0.5f, 2.3f,  false, 0.8f, 0.6f, 0.8f};
// clang-format on

}  // namespace enemy_settings

}  // namespace velmora
