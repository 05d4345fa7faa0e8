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

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "enemies/EnemyManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VertexMotion.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/util/Random.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/CoinScript.h"
#include "profile/PlayerService.h"
#include "scenery/FoliageField.h"
#include "spells/CrystalController.h"
#include "spells/ProjectileScript.h"

namespace {

constexpr int LIVE_ENEMIES = 25;
constexpr int BOLTS_IN_FLIGHT = 20;
constexpr int COINS_IN_FLIGHT = 30;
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

// Keeps the bolts and coins of the moment in the air: whatever has landed is
// sent up again, so every measured frame has the full count.
class BusyMoment {
public:
    BusyMoment(engine::World& world, velmora::GameController& controller, velmora::ObjectPool& pool)
        : world(world), controller(controller), pool(pool), random(11) {}

    void Refill() {
        bolts.erase(
            std::remove_if(bolts.begin(), bolts.end(), [](auto& bolt) { return !bolt || !bolt->InFlight(); }),
            bolts.end());
        while (static_cast<int>(bolts.size()) < BOLTS_IN_FLIGHT && LaunchBolt()) {
        }
        coins.erase(std::remove_if(coins.begin(), coins.end(),
                                   [](auto& coin) { return !coin || coin->IsAvailable(); }),
                    coins.end());
        while (static_cast<int>(coins.size()) < COINS_IN_FLIGHT && ThrowCoin()) {
        }
    }
    int Bolts() const { return static_cast<int>(bolts.size()); }
    int Coins() const { return static_cast<int>(coins.size()); }

private:
    glm::vec3 GroundNearCrystal() {
        glm::vec3 centre =
            controller.Crystal ? controller.Crystal->GetTransform().Position() : glm::vec3(0.f);
        return centre + glm::vec3(random.Range(-12.f, 12.f), 0.f, random.Range(8.f, 30.f));
    }

    bool LaunchBolt() {
        auto* bolt = dynamic_cast<velmora::ProjectileScript*>(
            pool.Fetch(velmora::PoolTypeEnum::Projectile_BoltFall, controller.UI->BoltFallTemplate));
        if (!bolt) return false;
        // Spread over the height of a storm so they land one after another.
        bolt->Position(GroundNearCrystal() + glm::vec3(0.f, random.Range(20.f, 100.f), 0.f));
        bolt->GetGameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0.f, -100.f, 0.f});
        controller.AssignProjectileParameters(*bolt, velmora::SkillEnum::BoltFall);
        bolt->Launch();
        bolts.emplace_back(bolt);
        return true;
    }

    bool ThrowCoin() {
        auto* coin = dynamic_cast<velmora::CoinScript*>(
            pool.Fetch(velmora::PoolTypeEnum::Coin, controller.UI->CoinTemplate));
        if (!coin) return false;
        coin->GetTransform().SetPosition(GroundNearCrystal() + glm::vec3(0.f, 1.f, 0.f));
        coin->CameraCoinHolder = controller.CameraCoinHolder;
        coin->Launch();
        coins.emplace_back(coin);
        return true;
    }

    engine::World& world;
    velmora::GameController& controller;
    velmora::ObjectPool& pool;
    engine::Random random;
    std::vector<engine::Handle<velmora::ProjectileScript>> bolts;
    std::vector<engine::Handle<velmora::CoinScript>> coins;
};

void BM_WindowFrameAtABusyMoment(benchmark::State& state) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Stage", 50);  // enough enemies a wave to hold the limit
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
    engine::World& world = app.World();
    app.RunFrames(window, 120);  // the loading jobs and the menu
    if (still) StillTheScene(world);
    auto* controller = world.Find("GameController")->GetComponent<velmora::GameController>();
    engine::Container* services = world.GetScenes().GetSceneByName("GameplayScene")->GetContainer();
    velmora::EnemyManager* enemies = controller ? controller->EnemyManager.Get() : nullptr;
    if (!controller || !services || !enemies) {
        state.SkipWithError("the scene lacks its controller or enemy manager");
        return;
    }
    enemies->CreatureOnScreenSpawnLimit = LIVE_ENEMIES;
    controller->StartGame();
    app.RunFrames(window, 90);
    controller->ReadyToStart();
    services->Resolve<velmora::PlayerService>().Indestructible = true;  // keep the stage going
    for (int frames = 0; enemies->CreatureCount < LIVE_ENEMIES && frames < 60 * 120; ++frames)
        app.RunFrames(1);  // headless until the road is full: only the measured frames are drawn
    if (enemies->CreatureCount < LIVE_ENEMIES) {
        state.SkipWithError("the stage never reached the on-screen limit");
        return;
    }
    app.RunFrames(60 * 6);
    BusyMoment moment(world, *controller, services->Resolve<velmora::ObjectPool>());
    moment.Refill();
    app.RunFrames(window, 30);
    for (auto _ : state) {
        moment.Refill();
        app.RunFrames(window, 1);
    }
    // VELMORA_BENCH_SHOT=file.png keeps the last measured frame to look at.
    if (const char* shot = std::getenv("VELMORA_BENCH_SHOT")) window.SaveScreenshot(world, shot);
    state.counters["live_enemies"] = enemies->CreatureCount;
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
