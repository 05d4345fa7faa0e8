#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine {

template <class T>
void RenderRegistry::Join(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RenderRegistry::Leave(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);  // keeps the order: draw order and camera ties depend on it
    ResetIfEmpty();
}

void RenderRegistry::Add(Camera* c) {
    Join(cameras, c);
}
void RenderRegistry::Remove(Camera* c) {
    Leave(cameras, c);
}
void RenderRegistry::Add(MeshRenderer* c) {
    Join(meshRenderers, c);
}
void RenderRegistry::Remove(MeshRenderer* c) {
    Leave(meshRenderers, c);
}
void RenderRegistry::Add(Light* c) {
    Join(lights, c);
}
void RenderRegistry::Remove(Light* c) {
    Leave(lights, c);
}
void RenderRegistry::Add(ParticleSystem* c) {
    Join(particleSystems, c);
}
void RenderRegistry::Remove(ParticleSystem* c) {
    Leave(particleSystems, c);
}
void RenderRegistry::Add(TrailRenderer* c) {
    Join(trails, c);
}
void RenderRegistry::Remove(TrailRenderer* c) {
    Leave(trails, c);
}
void RenderRegistry::Add(LineRenderer* c) {
    Join(lines, c);
}
void RenderRegistry::Remove(LineRenderer* c) {
    Leave(lines, c);
}
void RenderRegistry::Add(DecalProjector* c) {
    Join(decals, c);
}
void RenderRegistry::Remove(DecalProjector* c) {
    Leave(decals, c);
}

bool RenderRegistry::Empty() const {
    return cameras.empty() && meshRenderers.empty() && lights.empty() && particleSystems.empty() &&
           trails.empty() && lines.empty() && decals.empty();
}

void RenderRegistry::ResetIfEmpty() {
    if (!Empty()) return;
    // Same object (references stay valid), first state again, buffers released.
    cameras = {};
    meshRenderers = {};
    lights = {};
    particleSystems = {};
    trails = {};
    lines = {};
    decals = {};
    effectSeeds = 0;
}

uint64_t RenderRegistry::NextEffectSeed() {
    // SplitMix64 over a counter: well spread seeds for neighbouring counts.
    uint64_t z = (++effectSeeds) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RenderRegistry& GetRenderRegistry(World& world) {
    // Keyed by address until the world can hold its registry itself; entries are
    // boxed so references survive rehashing.
    static std::unordered_map<const World*, std::unique_ptr<RenderRegistry>> registries;
    auto& slot = registries[&world];
    if (!slot) slot = std::make_unique<RenderRegistry>();
    return *slot;
}

}  // namespace engine
