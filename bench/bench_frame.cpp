// A headless frame of 1,000 scene objects, each with an every-frame component,
// and 1,000 running tweens.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace {

// Bobs its object on a sine of the time passed, so each Update costs a read and a write of the
// local position.
class Bobber : public engine::Component {
public:
    void Update() override {
        phase += GetTime().DeltaTime();
        glm::vec3 p = GetTransform().LocalPosition();
        p.y = std::sin(phase);
        GetTransform().SetLocalPosition(p);
    }
    float phase = 0.f;
};

void BM_HeadlessFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    engine::World world;
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* go = world.CreateGameObject("bobber");
        go->GetTransform().SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
        go->AddComponent<Bobber>();
        transforms.push_back(&go->GetTransform());
    }
    // With no tweens the loop never reaches `i % objects`, which is why the {0, 0} run works;
    // tweens need at least one object.
    for (int i = 0; i < tweens; ++i) {
        engine::Transform* t = transforms[static_cast<size_t>(i % objects)];
        // Endless yoyo loops keep the tweens running for the whole measurement, and with 1,000 of
        // them the durations spread from 1 s to 1.999 s, so they don't all turn in the same frame.
        world.GetTweens()
            .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                           glm::vec3(2.f), 1.f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(&t->GetGameObject());
    }
    world.Tick(1.f / 60.f);  // start everything
    for (auto _ : state)
        world.Tick(1.f / 60.f);
    state.counters["tweens"] = world.GetTweens().ActiveCount();
}

}  // namespace

// The three runs separate the costs: objects with tweens, objects alone, and an empty world as the
// base.
BENCHMARK(BM_HeadlessFrame)->Args({1000, 1000})->Args({1000, 0})->Args({0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
