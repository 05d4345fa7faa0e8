// The CPU side of the valley's shaking plants in a storm, in the real game's
// valley (booted headless): every frame a bolt and a fireball land somewhere
// around the crystal, then the field swings whatever they reached. Far harsher
// than a stage, where a blow lands every few frames; the wind's sway, the
// banners and the runes cost the CPU nothing (they move in the vertex shader).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/util/Random.h"
#include "scenery/FoliageField.h"

namespace {

void BM_FoliageFieldInAStorm(benchmark::State& state) {
    velmora::GameApp app({.Seed = 3}, std::make_unique<engine::MemoryStore>());
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    app.RunFrames(120);  // the loading jobs: the valley is in
    engine::GameObject* holder = app.World().Find(velmora::FoliageField::OBJECT_NAME);
    auto* field = holder ? holder->GetComponent<velmora::FoliageField>() : nullptr;
    if (!field) {
        state.SkipWithError("the valley has no foliage field");
        return;
    }
    engine::Random random(5);  // the bench's own: the game's stream is not touched
    auto near = [&random] { return glm::vec3(random.Range(-25.f, 25.f), 0.f, random.Range(-5.f, 40.f)); };
    int reached = 0, mostShaking = 0;
    for (auto _ : state) {
        reached += field->Shake(near(), 5.f, 6.f);    // a bolt of the bolt fall
        reached += field->Shake(near(), 12.f, 14.f);  // a fireball
        field->Update();
        mostShaking = std::max(mostShaking, field->ShakingCount());
    }
    state.counters["plants"] = static_cast<double>(field->Plants.size());
    state.counters["most_shaking"] = mostShaking;
    state.counters["reached_per_frame"] =
        static_cast<double>(reached) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_FoliageFieldInAStorm)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
