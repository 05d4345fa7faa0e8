// A headless frame of the real game at the on-screen limit: 27 live enemies
// walking toward the crystal or attacking its barrier, with physics, tweens,
// health bars and the HUD, as a stage runs them.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "flow/GameController.h"
#include "profile/PlayerService.h"

namespace {

constexpr int LIVE_ENEMIES = 27;

void BM_StageFrameAtTheOnScreenLimit(benchmark::State& state) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Stage", 50);  // 33 enemies a wave: enough to hold the limit
    velmora::GameApp app({.Seed = 3}, std::move(store));
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    engine::World& world = app.World();
    app.RunFrames(120);  // the loading jobs and the menu
    auto* controller = world.Find("GameController")->GetComponent<velmora::GameController>();
    engine::Container* services = world.GetScenes().GetSceneByName("GameplayScene")->GetContainer();
    velmora::EnemyManager* enemies = controller->EnemyManager.Get();
    if (!controller || !services || !enemies) {
        state.SkipWithError("the scene lacks its controller or enemy manager");
        return;
    }
    enemies->CreatureOnScreenSpawnLimit = LIVE_ENEMIES;
    controller->StartGame();
    app.RunFrames(90);
    controller->ReadyToStart();
    services->Resolve<velmora::PlayerService>().Indestructible = true;  // keep the stage going
    for (int frames = 0; enemies->CreatureCount < LIVE_ENEMIES && frames < 60 * 120; ++frames)
        app.RunFrames(1);
    if (enemies->CreatureCount < LIVE_ENEMIES) {
        state.SkipWithError("the stage never reached the on-screen limit");
        return;
    }
    app.RunFrames(60 * 10);  // let them reach the barrier and start attacking
    for (auto _ : state)
        app.RunFrames(1);
    state.counters["live_enemies"] = enemies->CreatureCount;
}

}  // namespace

BENCHMARK(BM_StageFrameAtTheOnScreenLimit)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_MAIN();
