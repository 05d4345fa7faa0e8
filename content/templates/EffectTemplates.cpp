/*
 * Turns plain settings into particle systems. A preset function fills an EffectSettings, Particles
 * wraps it with a material into a template, and the template's builder runs AddParticles on the
 * root object it is given. AddParticles can also be called directly, for an object that carries
 * particles beside a mesh. Some presets start from another preset and override a few fields, so
 * tuning ImpactSparks or SunlightMotes also changes the effects built on them.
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
    // The setting is the upper end of each range, so particles of one burst differ. ImpactSparks
    // with Lifetime 0.6, Speed 6 and Size 0.25 gives 0.42 to 0.6 seconds, speeds 3 to 6 and sizes
    // 0.15 to 0.25.
    particles->StartLifetime = engine::MinMax(s.Lifetime * 0.7f, s.Lifetime);
    particles->StartSpeed = engine::MinMax(s.Speed * 0.5f, s.Speed);
    particles->StartSize = engine::MinMax(s.Size * 0.6f, s.Size);
    particles->StartColor = s.Color;
    particles->GravityModifier = s.Gravity;
    particles->EmissionRate = s.Rate;
    // The burst fires at time 0 of the cycle. Effects with only a Rate, such as TowerSmoke, get no
    // burst entry.
    if (s.Burst > 0) particles->Bursts.push_back({0.f, s.Burst});
    particles->Shape.Type = engine::ParticleShapeEnum::Sphere;
    particles->Shape.Radius = s.Radius;
    particles->SimulationSpace =
        s.WorldSpace ? engine::SimulationSpaceEnum::World : engine::SimulationSpaceEnum::Local;
    // The colour keys stay white and only alpha changes: full until 0.6 of the life, then down to
    // 0 at its end. A particle living 1.5 seconds starts to fade at 0.9.
    particles->ColorOverLifetime.SetKeys({{glm::vec3(1.f), 0.f}, {glm::vec3(1.f), 1.f}},
                                         {{1.f, 0.f}, {1.f, 0.6f}, {0.f, 1.f}});
    particles->SizeOverLifetime = engine::Curve::Linear(1.f, 0.3f);
    particles->Material = std::move(material);
    return particles;
}

engine::Template EffectTemplates::Particles(const EffectSettings& settings,
                                            std::shared_ptr<engine::Material> material) {
    // Settings and material are captured by value, because the builder can run long after the
    // caller's arguments are gone.
    return engine::Template(settings.Name, [settings, material](engine::GameObject& root) {
        AddParticles(root, settings, material);
    });
}

EffectSettings EffectTemplates::ImpactSparks(glm::vec4 color) {
    EffectSettings s;
    s.Name = "ImpactSparks";
    s.Color = color;
    s.Burst = 24;
    s.Lifetime = 0.6f;
    s.Speed = 6.f;
    s.Size = 0.25f;
    s.Gravity = 0.4f;
    return s;
}

EffectSettings EffectTemplates::BlastFire() {
    // Gravity 0.4 is kept from the sparks, so the fire falls as they do.
    EffectSettings s = ImpactSparks(palette::FIRE);
    s.Name = "BlastFire";
    s.Burst = 60;
    s.Speed = 9.f;
    s.Size = 0.6f;
    s.Lifetime = 0.9f;
    return s;
}

EffectSettings EffectTemplates::CrystalShatter() {
    // Size is not overridden, so the shards keep the sparks' 0.25.
    EffectSettings s = ImpactSparks(palette::CRYSTAL);
    s.Name = "ParticleShatter";
    s.Burst = 80;
    s.Speed = 5.f;
    s.Lifetime = 1.5f;
    s.Gravity = 0.6f;
    return s;
}

EffectSettings EffectTemplates::CrystalExplosion() {
    EffectSettings s = ImpactSparks(palette::WHITE);
    s.Name = "ParticleExplosion";
    s.Burst = 150;
    s.Speed = 14.f;
    s.Size = 0.8f;
    s.Lifetime = 1.2f;
    return s;
}

EffectSettings EffectTemplates::DisappearingSmoke() {
    EffectSettings s;
    s.Name = "DisappearingParticleSystem";
    s.Color = {0.85f, 0.85f, 0.9f, 0.8f};
    s.Burst = 30;
    s.Lifetime = 1.4f;
    s.Speed = 1.2f;
    s.Size = 0.7f;
    // A negative factor turns gravity around, so the smoke drifts upward.
    s.Gravity = -0.05f;
    // Does not play on awake: the effect has to be started explicitly.
    s.PlayOnAwake = false;
    return s;
}

EffectSettings EffectTemplates::TowerSmoke() {
    EffectSettings s;
    s.Name = "Smoke";
    s.Color = {0.35f, 0.33f, 0.32f, 0.7f};
    s.Rate = 12.f;
    s.Looping = true;
    // At 12 particles a second living at most 3 seconds, about 36 are alive at once.
    s.Lifetime = 3.f;
    s.Speed = 1.5f;
    s.Size = 1.6f;
    s.Gravity = -0.08f;
    s.Radius = 2.f;
    return s;
}

EffectSettings EffectTemplates::TowerLightBeam() {
    EffectSettings s;
    s.Name = "LightBeam";
    s.Color = {0.8f, 0.5f, 1.f, 0.6f};
    s.Rate = 30.f;
    s.Looping = true;
    // With speeds of 6 to 12 and lives of 0.7 to 1 second, a particle travels about 4 to 12 units,
    // which sets the beam's length.
    s.Lifetime = 1.f;
    s.Speed = 12.f;
    s.Size = 0.8f;
    s.Radius = 0.6f;
    return s;
}

EffectSettings EffectTemplates::SunlightMotes() {
    EffectSettings s;
    s.Name = "SunlightParticles";
    s.Color = {1.f, 0.95f, 0.7f, 0.5f};
    s.Rate = 8.f;
    s.Looping = true;
    s.Lifetime = 6.f;
    s.Speed = 0.4f;
    s.Size = 0.25f;
    s.Radius = 14.f;
    return s;
}

EffectSettings EffectTemplates::Fireflies() {
    // Rate 8, the 6 second life and the slow drift come from the motes.
    EffectSettings s = SunlightMotes();
    s.Name = "Fireflies";
    s.Color = {0.7f, 1.f, 0.5f, 0.9f};
    s.Size = 0.15f;
    s.Radius = 20.f;
    return s;
}

EffectSettings EffectTemplates::SpearPreview() {
    EffectSettings s;
    s.Name = "MagicSpearShotPreviewParticles";
    s.Color = palette::ICE;
    s.Rate = 40.f;
    s.Looping = true;
    s.Lifetime = 0.5f;
    s.Speed = 1.f;
    s.Size = 0.3f;
    s.PlayOnAwake = true;
    return s;
}

EffectSettings EffectTemplates::Trail(glm::vec4 color) {
    EffectSettings s;
    s.Name = "TrailParticles";
    s.Color = color;
    s.Rate = 40.f;
    s.Looping = true;
    s.Lifetime = 0.4f;
    s.Speed = 0.3f;
    s.Size = 0.25f;
    s.Radius = 0.1f;
    return s;
}

}  // namespace velmora
