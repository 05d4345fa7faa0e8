#pragma once
// The workload's scene, built with the engine the way the game builds its own:
// objects with colliders, bodies and behaviours, layers and a collision matrix,
// run by the world's frame loop without a window.
#include "PeakWorkload.h"
#include "engine/scene/World.h"

namespace engine {
class GameObject;
}

namespace velmora::peak {

class PeakScene {
public:
    PeakScene();
    PeakScene(const PeakScene&) = delete;
    PeakScene& operator=(const PeakScene&) = delete;

    // One frame of 1/60 s; false when the steps run so far are not floor(5f/6)
    // after frame f.
    bool RunFrame();
    long Frames() const { return frames; }

    engine::World& GetWorld() { return world; }
    PeakContext& Context() { return context; }

    // The height field alone, in `world` (the self-check probes it).
    static engine::GameObject* BuildTerrain(engine::World& world);

private:
    void SetUpPhysics();
    void BuildEnemy(int index);
    void BuildBolt(int index);
    void BuildCoin(int index);
    void BuildMissile(int index);

    PeakContext context;  // before the world: its components point at it
    engine::World world;
    long frames = 0;
};

}  // namespace velmora::peak
