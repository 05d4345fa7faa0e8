#pragma once
// A particle effect, simulated on the CPU in the engine so that a run without a
// window holds exactly the same particles as one with; the window backend only
// draws Particles() (camera-facing quads) with Material.
//
// Playback: Play starts a cycle of Duration seconds (again and again when
// Looping); during it particles are emitted at EmissionRate per second plus the
// Bursts, from Shape. A non-looping system stops emitting at the end of its
// cycle and stops playing once its last particle has died. Stop ends emission
// (optionally clearing what is out); particles already out live on. Everything
// runs in LateUpdate on game time, or real time with UseUnscaledTime.
//
// Randomness comes from the system's own stream: seeded with RandomSeed at each
// Play when it is set, otherwise once from the world's sequence for effects
// (RenderRegistry), so effects never disturb the game's random numbers.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/util/Random.h"

namespace engine {

class MeshRenderer;

enum class ParticleShapeEnum { Sphere, Hemisphere, Cone, Box, Mesh };
enum class SimulationSpaceEnum { Local, World };
enum class StopBehaviorEnum { StopEmittingAndClear, StopEmitting };

// A value drawn uniformly from [Min, Max] (a constant when both are equal).
struct MinMax {
    float Min = 0.f;
    float Max = 0.f;
    MinMax() = default;
    MinMax(float value) : Min(value), Max(value) {}
    MinMax(float min, float max) : Min(min), Max(max) {}
};

struct ParticleBurst {
    float Time = 0.f;  // seconds into the cycle
    int Count = 0;
};

// Where particles are born and which way they leave, in the emitter's space.
struct ParticleShape {
    ParticleShapeEnum Type = ParticleShapeEnum::Cone;
    float Radius = 1.f;       // sphere, hemisphere (+z half), cone base
    float Angle = 25.f;       // cone: degrees between its axis (+z) and the rim's directions
    glm::vec3 BoxSize{1.f};   // box, centred; particles leave along +z
    glm::vec3 Position{0.f};  // offset of the shape
    glm::vec3 Rotation{0.f};  // Euler degrees of the shape
    // Mesh: the surface of this renderer's mesh where the renderer stands (it wins),
    // or else of Mesh placed by Position and Rotation; particles leave along the normal.
    Handle<engine::MeshRenderer> MeshRenderer;
    std::shared_ptr<const engine::Mesh> Mesh;
};

struct Particle {
    glm::vec3 Position{0.f};  // in the simulation space (see SimulationToWorld)
    float Age = 0.f;
    glm::vec3 Velocity{0.f};
    float Lifetime = 1.f;
    glm::vec4 StartColor{1.f};
    glm::vec4 Color{1.f};  // StartColor times the colour over lifetime, as of the last update
    float StartSize = 1.f;
    float Size = 1.f;  // StartSize times the size over lifetime, as of the last update
};

class ParticleSystem : public Component {
public:
    static constexpr float GRAVITY = 9.81f;  // units per second squared, downward

    // Main settings.
    float Duration = 5.f;
    bool Looping = true;
    bool PlayOnAwake = true;  // plays from the start at each activation (set it before the object wakes)
    MinMax StartLifetime{5.f};
    MinMax StartSpeed{5.f};
    MinMax StartSize{1.f};
    glm::vec4 StartColor{1.f};
    float GravityModifier = 0.f;  // times GRAVITY
    int MaxParticles = 1000;
    SimulationSpaceEnum SimulationSpace = SimulationSpaceEnum::Local;
    bool UseUnscaledTime = false;
    uint32_t RandomSeed = 0;  // 0: a seed from the world's sequence for effects
    // Emission.
    float EmissionRate = 10.f;  // per second while emitting
    std::vector<ParticleBurst> Bursts;
    ParticleShape Shape;
    // Over the lifetime (t = age / lifetime).
    Gradient ColorOverLifetime;           // multiplies StartColor; empty = no change
    Curve SizeOverLifetime;               // multiplies StartSize; empty = no change
    glm::vec3 VelocityOverLifetime{0.f};  // world space, units per second, added to each particle's motion
    std::shared_ptr<engine::Material> Material;

    // Starts a cycle unless already emitting; with children, every particle system below too.
    void Play(bool withChildren = true);
    // Ends emission; StopEmittingAndClear also removes every particle.
    void Stop(bool withChildren = true, StopBehaviorEnum behavior = StopBehaviorEnum::StopEmitting);
    // Removes every particle; playback goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances this system by `dt` seconds, as a frame does.
    void Simulate(float dt);

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still out; with children, any system below counts.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return time; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    std::span<const Particle> Particles() const { return particles; }
    // Simulation space to world: identity for World, the emitter's pose for Local.
    glm::mat4 SimulationToWorld() const;
    glm::vec3 ParticleWorldPosition(int index) const;

    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlaySelf();
    void StopSelf(StopBehaviorEnum behavior);
    void AdvanceEmission(float dt);
    void FireBursts(float from, float to, bool cycleEnds);
    // A birth point and direction in the simulation space.
    void SampleShape(glm::vec3& position, glm::vec3& direction);
    void SampleMesh(const std::shared_ptr<const engine::Mesh>& mesh, glm::vec3& position,
                    glm::vec3& direction);
    float Draw(const MinMax& range);

    std::vector<Particle> particles;
    Random rng;
    float time = 0.f;
    float emissionDebt = 0.f;  // fraction of a particle owed by the emission rate
    bool playing = false;
    bool emitting = false;
    bool registered = false;
    // Mesh-surface sampling: running triangle areas of the mesh they were built for.
    std::shared_ptr<const engine::Mesh> areaMesh;
    std::vector<float> cumulativeArea;
};

}  // namespace engine
