// One frame of the tween manager: N running float tweens (yoyo for ever, so the
// count holds steady), then the same with a linked owner, a sequence load and
// vector tweens, to see what each feature costs per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"

namespace {

constexpr float FRAME = 1.f / 60.f;

// Something for the tweens to link to; it stays alive through every measured update.
class Owner : public engine::Object {};

// The first argument is the number of tweens, the second turns the owner link on when it is not 0.
void BM_FloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool linked = state.range(1) != 0;
    engine::Random random(1);
    engine::TweenManager tweens(random);
    Owner owner;
    // Sized once and never resized, because the tweens keep raw pointers to its elements and a
    // reallocation would leave them dangling.
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations rise by a millisecond per tween, from 1 s to 1.999 s for 1000 of them, which
        // spreads the turning points over many frames instead of piling them onto one.
        engine::Tween t = tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f,
                                           1.f + 0.001f * static_cast<float>(i));
        t.SetLoops(-1, engine::LoopType::Yoyo);
        if (linked) t.SetLink(&owner);
    }
    tweens.Update(FRAME, FRAME);  // every tween started
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    // Shows whether the count held: it should equal the first argument.
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_FloatTweens)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// Same layout as the float case, but with three components and a cubic ease, so the difference
// covers both.
void BM_Vec3Tweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Random random(1);
    engine::TweenManager tweens(random);
    std::vector<glm::vec3> values(static_cast<size_t>(count), glm::vec3(0.f));
    for (int i = 0; i < count; ++i) {
        glm::vec3* v = &values[static_cast<size_t>(i)];
        tweens
            .To<glm::vec3>([v] { return *v; }, [v](glm::vec3 x) { *v = x; }, glm::vec3(1.f, 2.f, 3.f),
                           1.f + 0.001f * static_cast<float>(i))
            .SetEase(engine::Ease::InOutCubic)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Runs the first update outside the measured loop, so start-up work is not timed.
    tweens.Update(FRAME, FRAME);
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_Vec3Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Sequences of four moves and two callbacks each, looping for ever.
void BM_Sequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Random random(1);
    engine::TweenManager tweens(random);
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Both lambdas hold only the pointer, so the four tweens can each take them and drive the
        // same value in turn.
        auto get = [v] { return *v; };
        auto set = [v](float x) { *v = x; };
        engine::Sequence s = tweens.CreateSequence();
        // The value goes 0, 1, 2, 1, 0 in four steps of half a second, so a 2 s loop ends where it
        // began and can restart without a jump. The callbacks come at 0.5 s and 1.5 s.
        s.Append(tweens.To<float>(get, set, 1.f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .Append(tweens.To<float>(get, set, 2.f, 0.5f))
            .Append(tweens.To<float>(get, set, 1.f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .Append(tweens.To<float>(get, set, 0.f, 0.5f));
        s.SetLoops(-1);
    }
    tweens.Update(FRAME, FRAME);
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    // Makes the callback count observable, so the increments cannot be optimised away.
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Sequences)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
