#pragma once
// The drawable things of one world that are live (enabled, on an object active
// in the hierarchy), so the window backend collects a frame without walking the
// scene graph. Components join in OnEnable and leave in OnDisable; each list
// keeps the order in which they joined.
//
// Fetch it with GetRenderRegistry(world) when needed rather than keeping the
// reference across frames. When the last member leaves (a world tearing down),
// the registry returns to its first state, so a later world at the same address
// starts fresh.
#include <cstdint>
#include <vector>

namespace engine {

class World;
class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;
class DecalProjector;

class RenderRegistry {
public:
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
    const std::vector<Light*>& Lights() const { return lights; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }
    const std::vector<TrailRenderer*>& Trails() const { return trails; }
    const std::vector<LineRenderer*>& Lines() const { return lines; }
    const std::vector<DecalProjector*>& Decals() const { return decals; }
    bool Empty() const;

    // A seed for an effect's own random stream: a fixed sequence per world, so
    // cosmetic effects never draw from (and never shift) the game's random numbers.
    uint64_t NextEffectSeed();

    // Membership; called by the components themselves.
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(MeshRenderer* c);
    void Remove(MeshRenderer* c);
    void Add(Light* c);
    void Remove(Light* c);
    void Add(ParticleSystem* c);
    void Remove(ParticleSystem* c);
    void Add(TrailRenderer* c);
    void Remove(TrailRenderer* c);
    void Add(LineRenderer* c);
    void Remove(LineRenderer* c);
    void Add(DecalProjector* c);
    void Remove(DecalProjector* c);

private:
    template <class T>
    void Join(std::vector<T*>& list, T* item);
    template <class T>
    void Leave(std::vector<T*>& list, T* item);
    void ResetIfEmpty();

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<LineRenderer*> lines;
    std::vector<DecalProjector*> decals;
    uint64_t effectSeeds = 0;
};

// The registry of `world`, made on first use.
RenderRegistry& GetRenderRegistry(World& world);

}  // namespace engine
