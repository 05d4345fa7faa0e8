// Physics steps with 200 spheres (radius 0.5) on a 128 x 128 height field
// (one sample per unit):
//   SpheresOnHeightField: spread out on gentle hills, each touching only the
//     ground, all kept awake (no body gets to sleep);
//   SpheresFalling: dropped from 4 units up, landing, again every second;
//   SpheresPiledUp: crowded into the valleys of steeper hills, touching each
//     other too (about 600 contact pairs), all kept awake: the worst case.
// And a raycast down onto that scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

constexpr float STEP = 0.02f;
constexpr int SAMPLES = 129;
constexpr int SPHERES = 200;

struct Scene {
    engine::World world;
    std::vector<engine::Rigidbody*> bodies;
    float gap;

    Scene(float hills, float gap) : gap(gap) {
        engine::GameObject* terrain = world.CreateGameObject("Terrain");
        terrain->GetTransform().SetPosition({-64.f, 0.f, -64.f});
        std::vector<float> heights(SAMPLES * SAMPLES);
        float wave = hills > 1.f ? 0.2f : 0.05f;
        for (int z = 0; z < SAMPLES; ++z)
            for (int x = 0; x < SAMPLES; ++x)
                heights[z * SAMPLES + x] = hills * std::sin(x * wave) * std::cos(z * wave * 0.75f);
        terrain->AddComponent<engine::TerrainCollider>()->SetHeights(SAMPLES, SAMPLES, 1.f, heights);
        for (int i = 0; i < SPHERES; ++i) {
            engine::GameObject* ball = world.CreateGameObject("Ball");
            ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            bodies.push_back(ball->AddComponent<engine::Rigidbody>());
        }
        Drop();
    }

    void Drop() {
        const int side = 15;
        for (size_t i = 0; i < bodies.size(); ++i) {
            float x = (static_cast<float>(i % side) - side / 2.f) * gap;
            float z = (static_cast<float>(i / side) - side / 2.f) * gap;
            bodies[i]->GetTransform().SetPosition({x, 4.f, z});
            bodies[i]->SetVelocity({0, 0, 0});
            bodies[i]->SetAngularVelocity({0, 0, 0});
        }
        world.GetPhysics().SyncTransforms();
    }

    void Settle() {
        for (int i = 0; i < 150; ++i)
            world.GetPhysics().Step(STEP);
    }
};

void KeepAwakeAndStep(benchmark::State& state, Scene& scene) {
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* b : scene.bodies)
            b->WakeUp();
        state.ResumeTiming();
        scene.world.GetPhysics().Step(STEP);
    }
}

void BM_Step_SpheresOnHeightField(benchmark::State& state) {
    Scene scene(0.5f, 5.f);
    scene.Settle();
    KeepAwakeAndStep(state, scene);
}
BENCHMARK(BM_Step_SpheresOnHeightField)->Unit(benchmark::kMicrosecond);

void BM_Step_SpheresFalling(benchmark::State& state) {
    Scene scene(0.5f, 5.f);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 50 == 0) {  // a second of fall and landing, again and again
            state.PauseTiming();
            scene.Drop();
            state.ResumeTiming();
        }
        scene.world.GetPhysics().Step(STEP);
    }
}
BENCHMARK(BM_Step_SpheresFalling)->Unit(benchmark::kMicrosecond);

void BM_Step_SpheresPiledUp(benchmark::State& state) {
    Scene scene(1.5f, 2.5f);
    scene.Settle();
    KeepAwakeAndStep(state, scene);
}
BENCHMARK(BM_Step_SpheresPiledUp)->Unit(benchmark::kMicrosecond);

void BM_Raycast_DownOntoTheScene(benchmark::State& state) {
    Scene scene(0.5f, 5.f);
    scene.Settle();
    engine::RaycastHit hit;
    float x = -30.f;
    for (auto _ : state) {
        x = x > 30.f ? -30.f : x + 0.37f;
        benchmark::DoNotOptimize(
            scene.world.GetPhysics().Raycast({x, 50.f, 3.f}, {0, -1, 0}, 100.f, engine::Layers::ALL, hit));
    }
}
BENCHMARK(BM_Raycast_DownOntoTheScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
