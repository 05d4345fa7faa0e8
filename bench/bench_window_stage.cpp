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
//   --shot=FILE.png [--frames=N]  no timing: draws N frames (default 60) of the
//              moment, saves the last as a PNG and prints its GL counts (two
//              builds' pictures of the same moment compare pixel by pixel)
//
// Beside the time it reports the last frame's GL calls (GlCallCounts.h): draws,
// uniform uploads (and those held back as repeats), buffer uploads, state
// changes (and repeats held back), texture uploads and error checks.
//
// "Time" is the wall clock a frame takes; "CPU" is the whole process's, Mesa's
// render threads included, which a busy machine disturbs far less.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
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
const char* shotPath = nullptr;
int shotFrames = 60;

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

// The game, its window and the busy moment, ready for measured frames.
struct Stage {
    std::unique_ptr<velmora::GameApp> App;
    std::unique_ptr<engine::SdlBackend> Window;
    std::unique_ptr<velmora::BusyMoment> Moment;
    std::string Error;

    bool Prepare() {
        auto store = std::make_unique<engine::MemoryStore>();
        velmora::BusyMoment::PrepareStore(*store);
        App = std::make_unique<velmora::GameApp>(velmora::GameAppSettings{.Seed = 3}, std::move(store));
        engine::SdlBackendSettings settings;
        settings.FixedFrameTime = App->Settings().FrameTime;
        settings.Multisample = msaa;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) settings.VideoDriver = "offscreen";
        Window = std::make_unique<engine::SdlBackend>(settings);
        if (!Window->Open(App->World())) {
            Error = "no window: " + Window->Error();
            return false;
        }
        if (!App->Boot()) {
            Error = "the game did not boot";
            return false;
        }
        Moment = velmora::BusyMoment::Prepare(*App, *Window, Error);
        if (!Moment) return false;
        if (still) StillTheScene(App->World());
        return true;
    }

    void Frame() {
        Moment->Refill();
        App->RunFrames(*Window, 1);
    }
};

void PutGlCounts(benchmark::State& state, const engine::GlCallCounts& gl) {
    state.counters["draws"] = gl.Draws;
    state.counters["instanced"] = gl.InstancedDraws;
    state.counters["uniforms"] = gl.Uniforms;
    state.counters["uniforms_held"] = gl.UniformsRepeated;
    state.counters["uploads"] = gl.BufferUploads;
    state.counters["upload_kb"] = static_cast<double>(gl.BufferBytes) / 1024.0;
    state.counters["states"] = gl.StateChanges;
    state.counters["states_held"] = gl.StatesRepeated;
    state.counters["tex_uploads"] = gl.TextureUploads;
    state.counters["error_checks"] = gl.ErrorChecks;
    state.counters["lookups"] = gl.UniformLookups;
    state.counters["gl_calls"] = gl.Calls;
}

void BM_WindowFrameAtABusyMoment(benchmark::State& state) {
    Stage stage;
    if (!stage.Prepare()) {
        state.SkipWithError(stage.Error.c_str());
        return;
    }
    for (auto _ : state)
        stage.Frame();
    engine::World& world = stage.App->World();
    // VELMORA_BENCH_SHOT=file.png keeps the last measured frame to look at.
    if (const char* shot = std::getenv("VELMORA_BENCH_SHOT")) stage.Window->SaveScreenshot(world, shot);
    state.counters["live_enemies"] = stage.Moment->LiveEnemies();
    state.counters["bolts"] = stage.Moment->Bolts();
    state.counters["coins"] = stage.Moment->Coins();
    state.counters["meshes_drawn"] = stage.Window->Stats().MeshesDrawn;
    state.counters["living"] = still ? 0 : 1;
    PutGlCounts(state, stage.Window->Stats().Gl);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// --shot: the same moment after a fixed number of frames, as a picture.
int Shoot() {
    Stage stage;
    if (!stage.Prepare()) {
        std::fprintf(stderr, "bench_window_stage: %s\n", stage.Error.c_str());
        return 1;
    }
    engine::GlCallCounts most;  // the largest of each count over the frames
    for (int i = 0; i < shotFrames; ++i) {
        stage.Frame();
        const engine::GlCallCounts& gl = stage.Window->Stats().Gl;
        most.Draws = std::max(most.Draws, gl.Draws);
        most.Uniforms = std::max(most.Uniforms, gl.Uniforms);
        most.BufferUploads = std::max(most.BufferUploads, gl.BufferUploads);
        most.StateChanges = std::max(most.StateChanges, gl.StateChanges);
        most.Calls = std::max(most.Calls, gl.Calls);
    }
    // The counts of the last frame the game drew, before the screenshot draws it again.
    const engine::GlCallCounts gl = stage.Window->Stats().Gl;
    if (!stage.Window->SaveScreenshot(stage.App->World(), shotPath)) {
        std::fprintf(stderr, "bench_window_stage: %s\n", stage.Window->Error().c_str());
        return 1;
    }
    std::printf("%d enemies, %d bolts, %d coins, %d meshes drawn\n", stage.Moment->LiveEnemies(),
                stage.Moment->Bolts(), stage.Moment->Coins(), stage.Window->Stats().MeshesDrawn);
    std::printf(
        "draws %d (instanced %d), uniforms %d (held back %d), buffer uploads %d (%.1f KB), "
        "state changes %d (held back %d), texture uploads %d, error checks %d, uniform lookups %d, "
        "GL calls %d\n",
        gl.Draws, gl.InstancedDraws, gl.Uniforms, gl.UniformsRepeated, gl.BufferUploads,
        static_cast<double>(gl.BufferBytes) / 1024.0, gl.StateChanges, gl.StatesRepeated, gl.TextureUploads,
        gl.ErrorChecks, gl.UniformLookups, gl.Calls);
    std::printf(
        "most in one of the %d frames: draws %d, uniforms %d, buffer uploads %d, state changes %d, "
        "GL calls %d\n",
        shotFrames, most.Draws, most.Uniforms, most.BufferUploads, most.StateChanges, most.Calls);
    return 0;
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
        else if (std::strncmp(argv[i], "--shot=", 7) == 0)
            shotPath = argv[i] + 7;
        else if (std::strncmp(argv[i], "--frames=", 9) == 0)
            shotFrames = std::atoi(argv[i] + 9);
        else
            rest.push_back(argv[i]);
    }
    if (shotPath) return Shoot();
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
