// How fast a headless stage plays: the bot plays stage 10 of a fixed profile,
// from the main menu's start button to the summary and back to the menu, and
// the benchmark reports game seconds (the stage's, as the bot's line counts
// them) per wall second of that run. Boot and the making of the sounds (once
// per program) are outside the timed part.
//
//   build/bench_headless_stage --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "content/audio/SoundLibrary.h"
#include "core/SkillEnum.h"
#include "engine/storage/MemoryStore.h"
#include "profile/ProfileKeys.h"

namespace {

// Seconds of processor time this process has used: on a busy machine the wall
// clock also counts the time other programs had the cores.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A player who reached stage 10 and spent on the way: the missile well levelled,
// the fireball and the bolt fall bought, some maximum health.
std::unique_ptr<engine::MemoryStore> StageTenProfile() {
    auto store = std::make_unique<engine::MemoryStore>();
    namespace keys = velmora::profile_keys;
    store->SetInt(keys::STAGE, 10);
    store->SetInt(keys::GOLD, 0);
    store->SetInt(keys::MANA, 8);
    store->SetInt(keys::MAX_HP_LEVEL, 6);
    store->SetInt(keys::SpellDamage(velmora::SkillEnum::MagicMissile), 8);
    store->SetInt(keys::SpellDamage(velmora::SkillEnum::FireBall), 4);
    store->SetInt(keys::SpellDamage(velmora::SkillEnum::MagicSpear), 2);
    store->SetInt(keys::SpellDamage(velmora::SkillEnum::BoltFall), 4);
    return store;
}

void BM_HeadlessStage(benchmark::State& state) {
    // The sounds are made once per program, as at its start: not part of a stage.
    velmora::SoundLibrary::Shared().PrepareAll();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        velmora::GameApp app({.Seed = 10}, StageTenProfile());
        if (!app.Boot()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        velmora::Autoplay bot(app, velmora::AutoplaySettings{.Stages = 1});
        std::ostringstream lines, errors;
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        double cpuStart = ProcessCpuSeconds();
        int result = bot.Run(lines, errors);
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (result != 0 || !bot.LastResult()) {
            state.SkipWithError(("the bot did not finish the stage: " + errors.str()).c_str());
            return;
        }
        gameSeconds += bot.LastResult()->Seconds;
        won += bot.LastResult()->Won ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["stage_game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = won;
}

}  // namespace

BENCHMARK(BM_HeadlessStage)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK_MAIN();
