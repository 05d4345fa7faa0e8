/*
 * Turns flat settings records into particle systems. Each named effect is a constant row handed
 * out by value, which a caller may recolour or hold back before passing it on. AddParticles then
 * applies the record to an existing object, while Particles wraps the same step in a template that
 * repeats it for each object it builds.
 */
#include "content/templates/EffectTemplates.h"

#include "content/meshes/Palette.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace velmora {

engine::ParticleSystem* EffectTemplates::AddParticles(engine::GameObject& object, const EffectSettings& s,
                                                      std::shared_ptr<engine::Material> material) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->Duration = s.Duration;
    particles->Looping = s.Looping;
    particles->PlayOnAwake = s.PlayOnAwake;
    // The record gives the upper ends of the ranges. BlastFire's lifetime 0.9, speed 9 and size
    // 0.6 become 0.63 to 0.9 seconds, 4.5 to 9 and 0.36 to 0.6.
    particles->StartLifetime = engine::MinMax(s.Lifetime * 0.7f, s.Lifetime);
    particles->StartSpeed = engine::MinMax(s.Speed * 0.5f, s.Speed);
    particles->StartSize = engine::MinMax(s.Size * 0.6f, s.Size);
    particles->StartColor = s.Color;
    particles->GravityModifier = s.Gravity;
    particles->EmissionRate = s.Rate;
    // The burst goes off at time 0 of the cycle. Streams with a count of 0 get no entry and live
    // on their rate alone.
    if (s.Burst > 0) particles->Bursts.push_back({0.f, s.Burst});
    particles->Shape.Type = engine::ParticleShapeEnum::Sphere;
    particles->Shape.Radius = s.Radius;
    // In world space, particles already born stay behind when the object moves, which is what
    // draws a trail.
    particles->SimulationSpace =
        s.WorldSpace ? engine::SimulationSpaceEnum::World : engine::SimulationSpaceEnum::Local;
    // White keys leave the start colour alone; only alpha changes, full until 60% of the life and
    // then falling to 0. A firefly that lives 6 seconds fades over its last 2.4.
    particles->ColorOverLifetime.SetKeys({{glm::vec3(1.f), 0.f}, {glm::vec3(1.f), 1.f}},
                                         {{1.f, 0.f}, {1.f, 0.6f}, {0.f, 1.f}});
    particles->SizeOverLifetime = engine::Curve::Linear(1.f, 0.3f);
    particles->Material = std::move(material);
    return particles;
}

// The lambda keeps its own copy of the settings and a share of the material, so the template can
// outlive the caller's variables, and its instances all use one material.
engine::Template EffectTemplates::Particles(const EffectSettings& settings,
                                            std::shared_ptr<engine::Material> material) {
    return engine::Template(settings.Name, [settings, material](engine::GameObject& root) {
        AddParticles(root, settings, material);
    });
}

namespace {

// A row per effect, in the record's order: name, colour (the caller's for the
// sparks and the trail), burst, rate, looping, duration, particle life time,
// speed, size, gravity, radius, play on awake, world space.
// clang-format off
constexpr EffectSettings IMPACT_SPARKS{"ImpactSparks",
    palette::WHITE,              24,  0.f,  false, 1.f, 0.6f, 6.f,  0.25f, 0.4f,   0.3f, true,  true};
constexpr EffectSettings BLAST_FIRE{"BlastFire",
    palette::FIRE,               60,  0.f,  false, 1.f, 0.9f, 9.f,  0.6f,  0.4f,   0.3f, true,  true};
constexpr EffectSettings CRYSTAL_SHATTER{"ParticleShatter",
    palette::CRYSTAL,            80,  0.f,  false, 1.f, 1.5f, 5.f,  0.25f, 0.6f,   0.3f, true,  true};
constexpr EffectSettings CRYSTAL_EXPLOSION{"ParticleExplosion",
    palette::WHITE,              150, 0.f,  false, 1.f, 1.2f, 14.f, 0.8f,  0.4f,   0.3f, true,  true};
// The one row that does not play on awake: it must be started explicitly. Its slightly negative
// gravity makes the smoke rise.
constexpr EffectSettings DISAPPEARING_SMOKE{"DisappearingParticleSystem",
    {0.85f, 0.85f, 0.9f, 0.8f},  30,  0.f,  false, 1.f, 1.4f, 1.2f, 0.7f,  -0.05f, 0.3f, false, true};
// At 12 a second and at most 3 seconds each, no more than about 36 puffs are alive at once.
constexpr EffectSettings TOWER_SMOKE{"Smoke",
    {0.35f, 0.33f, 0.32f, 0.7f}, 0,   12.f, true,  1.f, 3.f,  1.5f, 1.6f,  -0.08f, 2.f,  true,  true};
constexpr EffectSettings TOWER_LIGHT_BEAM{"LightBeam",
    {0.8f, 0.5f, 1.f, 0.6f},     0,   30.f, true,  1.f, 1.f,  12.f, 0.8f,  0.f,    0.6f, true,  true};
constexpr EffectSettings SUNLIGHT_MOTES{"SunlightParticles",
    {1.f, 0.95f, 0.7f, 0.5f},    0,   8.f,  true,  1.f, 6.f,  0.4f, 0.25f, 0.f,    14.f, true,  true};
constexpr EffectSettings FIREFLIES{"Fireflies",
    {0.7f, 1.f, 0.5f, 0.9f},     0,   8.f,  true,  1.f, 6.f,  0.4f, 0.15f, 0.f,    20.f, true,  true};
constexpr EffectSettings SPEAR_PREVIEW{"MagicSpearShotPreviewParticles",
    palette::ICE,                0,   40.f, true,  1.f, 0.5f, 1.f,  0.3f,  0.f,    0.3f, true,  true};
constexpr EffectSettings TRAIL{"TrailParticles",
    palette::WHITE,              0,   40.f, true,  1.f, 0.4f, 0.3f, 0.25f, 0.f,    0.1f, true,  true};
// clang-format on

}  // namespace

// Works on its own copy, so the shared constant row keeps its colour.
EffectSettings Colored(EffectSettings settings, glm::vec4 color) {
    settings.Color = color;
    return settings;
}

EffectSettings Held(EffectSettings settings) {
    settings.PlayOnAwake = false;
    return settings;
}

// The colour is required because the row's white is always replaced, as in Trail.
EffectSettings EffectTemplates::ImpactSparks(glm::vec4 color) {
    return Colored(IMPACT_SPARKS, color);
}
EffectSettings EffectTemplates::BlastFire() {
    return BLAST_FIRE;
}
EffectSettings EffectTemplates::CrystalShatter() {
    return CRYSTAL_SHATTER;
}
EffectSettings EffectTemplates::CrystalExplosion() {
    return CRYSTAL_EXPLOSION;
}
EffectSettings EffectTemplates::DisappearingSmoke() {
    return DISAPPEARING_SMOKE;
}
EffectSettings EffectTemplates::TowerSmoke() {
    return TOWER_SMOKE;
}
EffectSettings EffectTemplates::TowerLightBeam() {
    return TOWER_LIGHT_BEAM;
}
EffectSettings EffectTemplates::SunlightMotes() {
    return SUNLIGHT_MOTES;
}
EffectSettings EffectTemplates::Fireflies() {
    return FIREFLIES;
}
EffectSettings EffectTemplates::SpearPreview() {
    return SPEAR_PREVIEW;
}
EffectSettings EffectTemplates::Trail(glm::vec4 color) {
    return Colored(TRAIL, color);
}

}  // namespace velmora
