// A frame of the real game in the window at 1280x720 at a busy moment of a
// stage: 25 live enemies on the road and at the barrier, 20 bolts of the bolt
// fall in the air and 30 coins flying, drawn by whatever OpenGL the machine has
// (Mesa's software renderer here). Every frame is simulated and drawn, as the
// player would see it; the frame step is fixed so the runs compare.
//
// Runs on SDL's "offscreen" driver when there is no DISPLAY; under Xvfb
// (xvfb-run -a ./build/bench_window_stage) it measures the X11 path.
//   --msaa=N   samples per pixel (default 4, as the game opens its window)
//   --still    the valley without its life: no wind in the trees, no waving
//              banners or floating runes, no shaking plants (to weigh its cost)
//
// "Time" is the wall clock a frame takes; "CPU" is the whole process's, Mesa's
// render threads included, which a busy machine disturbs far less.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/BusyMoment.h"
#include "app/GameApp.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VertexMotion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "scenery/FoliageField.h"

namespace {

int msaa = 4;
bool still = false;

// Stops the valley's motion: the foliage field goes and every material forgets its motion.
void StillTheScene(engine::World& world) {
    if (engine::GameObject* foliage = world.Find(velmora::FoliageField::OBJECT_NAME))
        if (auto* field = foliage->GetComponent<velmora::FoliageField>()) world.Destroy(field);
    for (auto& scene : world.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
                for (const auto& material : renderer->SharedMaterials())
                    if (material)
                        for (const char* keyword : engine::vertex_motion::ALL)
                            material->DisableKeyword(keyword);
}

void BM_WindowFrameAtABusyMoment(benchmark::State& state) {
    auto store = std::make_unique<engine::MemoryStore>();
    velmora::BusyMoment::PrepareStore(*store);
    velmora::GameApp app({.Seed = 3}, std::move(store));
    engine::SdlBackendSettings settings;
    settings.FixedFrameTime = app.Settings().FrameTime;
    settings.Multisample = msaa;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) settings.VideoDriver = "offscreen";
    engine::SdlBackend window(settings);
    if (!window.Open(app.World())) {
        state.SkipWithError(("no window: " + window.Error()).c_str());
        return;
    }
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    std::string error;
    std::unique_ptr<velmora::BusyMoment> busy = velmora::BusyMoment::Prepare(app, window, error);
    if (!busy) {
        state.SkipWithError(error.c_str());
        return;
    }
    velmora::BusyMoment& moment = *busy;
    engine::World& world = app.World();
    if (still) StillTheScene(world);
    for (auto _ : state) {
        moment.Refill();
        app.RunFrames(window, 1);
    }
    // VELMORA_BENCH_SHOT=file.png keeps the last measured frame to look at.
    if (const char* shot = std::getenv("VELMORA_BENCH_SHOT")) window.SaveScreenshot(world, shot);
    state.counters["live_enemies"] = moment.LiveEnemies();
    state.counters["bolts"] = moment.Bolts();
    state.counters["coins"] = moment.Coins();
    state.counters["meshes_drawn"] = window.Stats().MeshesDrawn;
    state.counters["living"] = still ? 0 : 1;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_WindowFrameAtABusyMoment)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--msaa=", 7) == 0)
            msaa = std::atoi(argv[i] + 7);
        else if (std::strcmp(argv[i], "--still") == 0)
            still = true;
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
