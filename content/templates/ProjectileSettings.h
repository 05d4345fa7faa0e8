#pragma once
// The settings of the spell projectile, coin and mana ball templates, and the
// looks of the 25 magic-missile skins (in MagicMissileSkinsEnum order), in one
// place for tuning.
#include <array>
#include <string_view>

#include <glm/vec4.hpp>

#include "content/audio/SoundLibrary.h"
#include "content/meshes/Palette.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace velmora {

enum class MissileShapeEnum { Orb, Star, Shard, Ring };

struct MissileSkinLook {
    const char* Name;
    glm::vec4 Core;
    glm::vec4 Trail;
    MissileShapeEnum Shape;
};

struct ProjectileSettings {
    const char* Name = "";
    glm::vec4 Color{1.f};
    glm::vec4 TrailColor{1.f};
    float Radius = 0.3f;       // of the collider (and about the look)
    float Mass = 1.f;          // physical projectiles all fly under gravity (recycling switches it on)
    float MaxLifeTime = 10.f;  // seconds from launch to the return of one that hits nothing
    float CameraQuake = 0.f;   // shake at the impact, 0 = none
    float RagdollForce = 50.f;
    float SpeedLimit = 50.f;     // homing missiles
    float LightIntensity = 5.f;  // in flight
    float LightRange = 7.5f;
    float LightExplosionIntensity = 15.f;  // peak of the impact's flash
    float LightExplosionRange = 20.f;
    bool TerrainDust = false;    // a puff of dust where it strikes the ground
    float UpdateDistance = 2.f;  // ice spearhead: travel between two ground checks
    // How far the plants shake around its impact (or each strike) and how hard
    // they tilt right at it; 0 = it shakes nothing.
    float FoliageShakeRadius = 0.f;
    float FoliageShakeDegrees = 0.f;
    // World sounds (SoundLibrary names; empty = none): on the root at launch, on
    // the trail in flight, on the explosion at the impact.
    std::string_view LaunchSound;
    std::string_view FlightSound;
    std::string_view ExplosionSound;
};

namespace projectile_settings {

inline constexpr std::array<MissileSkinLook, MAGIC_MISSILE_SKIN_COUNT> MISSILE_SKINS{{
    {"ArcaneMega", palette::ARCANE, {0.85f, 0.6f, 1.f, 1.f}, MissileShapeEnum::Orb},
    {"Dazzle", {1.f, 0.5f, 0.9f, 1.f}, {1.f, 0.85f, 0.3f, 1.f}, MissileShapeEnum::Star},
    {"Fluff", {1.f, 0.95f, 0.95f, 1.f}, {1.f, 0.8f, 0.9f, 1.f}, MissileShapeEnum::Orb},
    {"Ghost", {0.8f, 0.95f, 1.f, 1.f}, {0.6f, 0.8f, 0.9f, 1.f}, MissileShapeEnum::Orb},
    {"GoldBall", palette::GOLD, {1.f, 0.9f, 0.5f, 1.f}, MissileShapeEnum::Orb},
    {"GreenVortex", {0.3f, 1.f, 0.45f, 1.f}, {0.6f, 1.f, 0.3f, 1.f}, MissileShapeEnum::Ring},
    {"LightningBlue", {0.4f, 0.75f, 1.f, 1.f}, {0.8f, 0.95f, 1.f, 1.f}, MissileShapeEnum::Shard},
    {"LightningGold", palette::LIGHTNING, {1.f, 0.8f, 0.3f, 1.f}, MissileShapeEnum::Shard},
    {"Mesmerize", {0.9f, 0.3f, 0.9f, 1.f}, {0.4f, 0.3f, 1.f, 1.f}, MissileShapeEnum::Ring},
    {"Rift", {0.25f, 0.1f, 0.4f, 1.f}, {0.7f, 0.2f, 1.f, 1.f}, MissileShapeEnum::Shard},
    {"Snowball", palette::ICE, palette::WHITE, MissileShapeEnum::Orb},
    {"Soul", {0.5f, 1.f, 0.9f, 1.f}, {0.3f, 0.8f, 0.7f, 1.f}, MissileShapeEnum::Orb},
    {"SpaceSparkle", {0.15f, 0.2f, 0.5f, 1.f}, {1.f, 1.f, 0.8f, 1.f}, MissileShapeEnum::Star},
    {"Spaz", {1.f, 0.3f, 0.2f, 1.f}, {0.2f, 1.f, 0.3f, 1.f}, MissileShapeEnum::Star},
    {"Spiky", {0.9f, 0.6f, 0.2f, 1.f}, {1.f, 0.4f, 0.1f, 1.f}, MissileShapeEnum::Star},
    {"Void", {0.1f, 0.05f, 0.15f, 1.f}, {0.5f, 0.1f, 0.6f, 1.f}, MissileShapeEnum::Ring},
    {"EarthMega", {0.55f, 0.4f, 0.2f, 1.f}, palette::GRASS, MissileShapeEnum::Shard},
    {"FireMega", palette::FIRE, {1.f, 0.8f, 0.2f, 1.f}, MissileShapeEnum::Orb},
    {"FrostMega", palette::ICE, {0.5f, 0.8f, 1.f, 1.f}, MissileShapeEnum::Shard},
    {"LifeMega", {0.4f, 1.f, 0.4f, 1.f}, {1.f, 1.f, 0.6f, 1.f}, MissileShapeEnum::Orb},
    {"LightMega", palette::WHITE, palette::LIGHTNING, MissileShapeEnum::Star},
    {"LightningMega", palette::LIGHTNING, {0.6f, 0.8f, 1.f, 1.f}, MissileShapeEnum::Shard},
    {"ShadowMega", {0.2f, 0.15f, 0.25f, 1.f}, {0.45f, 0.35f, 0.55f, 1.f}, MissileShapeEnum::Ring},
    {"StormMega", {0.45f, 0.55f, 0.75f, 1.f}, {0.8f, 0.9f, 1.f, 1.f}, MissileShapeEnum::Ring},
    {"WaterMega", {0.2f, 0.5f, 1.f, 1.f}, {0.5f, 0.85f, 1.f, 1.f}, MissileShapeEnum::Orb},
}};

// A list shorter than the enum would leave its last skins without a look.
constexpr bool EverySkinHasALook() {
    for (const MissileSkinLook& look : MISSILE_SKINS)
        if (look.Name == nullptr) return false;
    return true;
}
static_assert(EverySkinHasALook(), "a row per MagicMissileSkinsEnum value");

namespace p = palette;
using S = SoundLibrary;

// A row per template, in the record's order: name; colour, trail colour, radius,
// mass, life time, camera quake, ragdoll force, speed limit; light intensity and
// range in flight, at the impact, terrain dust, update distance, foliage shake
// radius and degrees; launch, flight and explosion sound. A magic-missile skin
// is the missile's row with its skin's name and colours.
// clang-format off
inline constexpr ProjectileSettings MAGIC_MISSILE{"MagicMissile",
    glm::vec4{1.f}, glm::vec4{1.f},         0.25f, 1.f, 10.f, 0.f,   40.f,  50.f,
    5.f,  7.5f, 12.f, 12.f, false, 2.f, 0.f,  0.f,
    S::MAGIC_MISSILE_LAUNCH, S::MAGIC_MISSILE_FLIGHT, S::MAGIC_MISSILE_IMPACT};
inline constexpr ProjectileSettings FIREBALL{"Fireball",
    p::FIRE,        {1.f, 0.75f, 0.2f, 1.f}, 0.6f,  2.f, 10.f, 0.5f,  150.f, 50.f,
    8.f,  10.f, 20.f, 25.f, true,  2.f, 12.f, 14.f,
    S::FIREBALL_LAUNCH,      S::FIREBALL_FLIGHT,      S::FIREBALL_EXPLOSION};
inline constexpr ProjectileSettings MAGIC_SPEAR{"MagicSpear",
    p::ICE,         p::WHITE,               0.35f, 1.f, 6.f,  0.f,   120.f, 50.f,
    5.f,  7.5f, 15.f, 20.f, false, 2.f, 0.f,  0.f,
    S::SPEAR_LAUNCH,         {},                      S::ICE_STRIKE};
// Its life time: it falls 100 units at 100 units per second.
inline constexpr ProjectileSettings BOLT{"Bolt",
    p::LIGHTNING,   p::WHITE,               0.35f, 1.f, 4.f,  0.15f, 80.f,  50.f,
    10.f, 7.5f, 25.f, 20.f, true,  2.f, 6.f,  7.f,
    {},                      {},                      S::BOLT_STRIKE};
// Its launch sound loops until it leaves the terrain.
inline constexpr ProjectileSettings ICE_SPEARHEAD{"IceSpearhead",
    p::ICE,         p::WHITE,               0.8f,  1.f, 10.f, 0.05f, 50.f,  50.f,
    5.f,  7.5f, 15.f, 20.f, false, 2.f, 5.f,  6.f,
    S::SPEAR_TRAVEL,         {},                      {}};
// clang-format on

}  // namespace projectile_settings

}  // namespace velmora
