#pragma once
// Particle effects and small effect objects of our content: bursts for impacts
// and blasts, puffs of smoke, streams of sparks, glowing motes. Each effect
// carries its settings in an EffectSettings, a row of the table in
// EffectTemplates.cpp, so a designer tunes them there.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/Template.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
}  // namespace engine

namespace velmora {

struct EffectSettings {
    const char* Name = "";
    glm::vec4 Color{1.f};
    int Burst = 0;     // particles at once when it plays (0: none)
    float Rate = 0.f;  // particles per second while it plays
    bool Looping = false;
    float Duration = 1.f;   // seconds of one cycle
    float Lifetime = 0.8f;  // of one particle
    float Speed = 4.f;
    float Size = 0.3f;
    float Gravity = 0.f;  // times the engine's gravity
    float Radius = 0.3f;  // of the sphere particles are born on
    bool PlayOnAwake = true;
    bool WorldSpace = true;
};

// The same effect in another colour (a chest's glow, a trail's).
EffectSettings Colored(EffectSettings settings, glm::vec4 color);
// The same effect, waiting until it is played.
EffectSettings Held(EffectSettings settings);

class EffectTemplates {
public:
    // Adds a particle system with these settings to `object` (fading and shrinking over its life).
    static engine::ParticleSystem* AddParticles(engine::GameObject& object, const EffectSettings& settings,
                                                std::shared_ptr<engine::Material> material);
    // A template of one object carrying such a particle system.
    static engine::Template Particles(const EffectSettings& settings,
                                      std::shared_ptr<engine::Material> material);

    // The named effects of the game.
    static EffectSettings ImpactSparks(glm::vec4 color);
    static EffectSettings BlastFire();
    static EffectSettings CrystalShatter();
    static EffectSettings CrystalExplosion();
    static EffectSettings DisappearingSmoke();
    static EffectSettings TowerSmoke();
    static EffectSettings TowerLightBeam();
    static EffectSettings SunlightMotes();
    static EffectSettings Fireflies();
    static EffectSettings SpearPreview();
    static EffectSettings Trail(glm::vec4 color);
};

}  // namespace velmora
