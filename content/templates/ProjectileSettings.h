#pragma once
// The settings of the spell projectile, coin and mana ball templates, and the
// looks of the 25 magic-missile skins (in MagicMissileSkinsEnum order), in one
// place for tuning.
#include <array>
#include <string>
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
    std::string Name;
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

inline ProjectileSettings MagicMissile(const MissileSkinLook& look) {
    ProjectileSettings s;
    s.Name = std::string("MagicMissile_") + look.Name;
    s.Color = look.Core;
    s.TrailColor = look.Trail;
    s.Radius = 0.25f;
    s.MaxLifeTime = 10.f;
    s.CameraQuake = 0.f;
    s.RagdollForce = 40.f;
    s.SpeedLimit = 50.f;
    s.LightExplosionIntensity = 12.f;
    s.LightExplosionRange = 12.f;
    s.LaunchSound = SoundLibrary::MAGIC_MISSILE_LAUNCH;
    s.FlightSound = SoundLibrary::MAGIC_MISSILE_FLIGHT;
    s.ExplosionSound = SoundLibrary::MAGIC_MISSILE_IMPACT;
    return s;
}

inline ProjectileSettings Fireball() {
    ProjectileSettings s;
    s.Name = "Fireball";
    s.Color = palette::FIRE;
    s.TrailColor = {1.f, 0.75f, 0.2f, 1.f};
    s.Radius = 0.6f;
    s.Mass = 2.f;
    s.MaxLifeTime = 10.f;
    s.CameraQuake = 0.5f;
    s.RagdollForce = 150.f;
    s.LightIntensity = 8.f;
    s.LightRange = 10.f;
    s.LightExplosionIntensity = 20.f;
    s.LightExplosionRange = 25.f;
    s.TerrainDust = true;
    s.FoliageShakeRadius = 12.f;
    s.FoliageShakeDegrees = 14.f;
    s.LaunchSound = SoundLibrary::FIREBALL_LAUNCH;
    s.FlightSound = SoundLibrary::FIREBALL_FLIGHT;
    s.ExplosionSound = SoundLibrary::FIREBALL_EXPLOSION;
    return s;
}

inline ProjectileSettings MagicSpear() {
    ProjectileSettings s;
    s.Name = "MagicSpear";
    s.Color = palette::ICE;
    s.TrailColor = palette::WHITE;
    s.Radius = 0.35f;
    s.MaxLifeTime = 6.f;
    s.RagdollForce = 120.f;
    s.LaunchSound = SoundLibrary::SPEAR_LAUNCH;
    s.ExplosionSound = SoundLibrary::ICE_STRIKE;
    return s;
}

inline ProjectileSettings Bolt() {
    ProjectileSettings s;
    s.Name = "Bolt";
    s.Color = palette::LIGHTNING;
    s.TrailColor = palette::WHITE;
    s.Radius = 0.35f;
    s.MaxLifeTime = 4.f;  // it falls 100 units at 100 units per second
    s.CameraQuake = 0.15f;
    s.RagdollForce = 80.f;
    s.LightIntensity = 10.f;
    s.LightExplosionIntensity = 25.f;
    s.LightExplosionRange = 20.f;
    s.TerrainDust = true;
    s.FoliageShakeRadius = 6.f;
    s.FoliageShakeDegrees = 7.f;
    s.ExplosionSound = SoundLibrary::BOLT_STRIKE;
    return s;
}

inline ProjectileSettings IceSpearhead() {
    ProjectileSettings s;
    s.Name = "IceSpearhead";
    s.Color = palette::ICE;
    s.TrailColor = palette::WHITE;
    s.Radius = 0.8f;
    s.CameraQuake = 0.05f;
    s.UpdateDistance = 2.f;
    s.FoliageShakeRadius = 5.f;
    s.FoliageShakeDegrees = 6.f;
    s.LaunchSound = SoundLibrary::SPEAR_TRAVEL;  // loops until it leaves the terrain
    return s;
}

}  // namespace projectile_settings

}  // namespace velmora
