// The peak moment of a stage, timed: builds the fixed workload scene with the
// engine (bench/peak/), runs its 3,600 frames headless, and prints one RESULT
// line with every counter and one SPLIT line with the time per frame of each
// phase (world step, gameplay logic, tweens, queries).
//
//   velmora-peak-bench                 one run
//   velmora-peak-bench --runs 5        five runs (each in a fresh scene), then their medians
//   velmora-peak-bench --self-check    the random stream's test vector and the terrain's surface
//   velmora-peak-bench --trace FILE    also writes one line per missile flight of the first run to FILE
//                                      (its steps, how it ended, what it touched)
//
// Exits 1 when a counter that must match exactly does not (steps, ray hits,
// coin launches, bolts lost) or a self-check fails.
//
// The build compiles bench/*.cpp only, so this file is the single translation
// unit of the scene's parts.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "peak/Bolt.cpp"
#include "peak/Coin.cpp"
#include "peak/Missile.cpp"
#include "peak/PeakScene.cpp"
#include "peak/Probe.cpp"
#include "peak/TweenBank.cpp"
#include "peak/Walker.cpp"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace {

using namespace velmora::peak;

struct Reference {
    const char* Name;
    long Value;
    double Tolerance;  // relative; 0: must match exactly
};

struct RunResult {
    double WallSeconds = 0.0;
    bool StepsOnSchedule = true;
    long Steps = 0;
    Counters Count;
    engine::FrameTimings Timings;
};

RunResult RunOnce(bool split, std::FILE* trace) {
    PeakScene scene;
    RunResult result;
    scene.Context().Trace = trace;
    if (split) scene.GetWorld().SetFrameTimings(&result.Timings);
    auto start = std::chrono::steady_clock::now();
    for (int f = 1; f <= FRAMES; ++f)
        result.StepsOnSchedule = scene.RunFrame() && result.StepsOnSchedule;
    auto stop = std::chrono::steady_clock::now();
    scene.GetWorld().SetFrameTimings(nullptr);
    result.WallSeconds = std::chrono::duration<double>(stop - start).count();
    result.Steps = scene.Context().Step;
    result.Count = scene.Context().Count;
    return result;
}

double PerFrameMs(double seconds) {
    return 1000.0 * seconds / FRAMES;
}

void PrintRun(const RunResult& r) {
    const Counters& c = r.Count;
    std::printf(
        "RESULT engine=velmora frames=%d steps=%ld wall_s=%.4f ms_per_frame=%.4f ray_hits=%ld "
        "ray_creature=%ld overlaps=%ld contacts=%ld bolt_hits=%ld bolt_lost=%ld coin_launches=%ld "
        "coin_touched=%ld missile_hits=%ld missile_timeouts=%ld tween_mean=%.4f\n",
        FRAMES, r.Steps, r.WallSeconds, PerFrameMs(r.WallSeconds), c.RayHits, c.RayCreature, c.Overlaps,
        c.BoltHits + c.MissileHits, c.BoltHits, c.BoltLost, c.CoinLaunches, c.CoinTouched, c.MissileHits,
        c.MissileTimeouts, c.TweenSum / FRAMES);
    using engine::FramePhase;
    const engine::FrameTimings& t = r.Timings;
    double rest = r.WallSeconds - t[FramePhase::PhysicsStep] - t[FramePhase::FixedUpdate] -
                  t[FramePhase::Tweens] - t[FramePhase::LateUpdate];
    std::printf(
        "SPLIT engine=velmora world_step_ms=%.4f gameplay_ms=%.4f tweens_ms=%.4f queries_ms=%.4f "
        "other_ms=%.4f\n",
        PerFrameMs(t[FramePhase::PhysicsStep]), PerFrameMs(t[FramePhase::FixedUpdate]),
        PerFrameMs(t[FramePhase::Tweens]), PerFrameMs(t[FramePhase::LateUpdate]), PerFrameMs(rest));
}

// Compares the counters with the reference run's; true when the exact ones match.
bool Check(const RunResult& r) {
    const Counters& c = r.Count;
    const Reference references[] = {
        {"steps", 3000, 0.0},     {"ray_hits", 36000, 0.0},    {"coin_launches", 450, 0.0},
        {"bolt_lost", 0, 0.0},    {"overlaps", 126913, 0.03},  {"ray_creature", 242, 0.05},
        {"bolt_hits", 265, 0.10}, {"missile_hits", 955, 0.10}, {"coin_touched", 425, 0.10},
    };
    const long values[] = {r.Steps,       c.RayHits,  c.CoinLaunches, c.BoltLost,   c.Overlaps,
                           c.RayCreature, c.BoltHits, c.MissileHits,  c.CoinTouched};
    bool exact = r.StepsOnSchedule;
    if (!r.StepsOnSchedule) std::printf("CHECK steps: not floor(5f/6) after every frame\n");
    for (size_t i = 0; i < std::size(references); ++i) {
        const Reference& ref = references[i];
        long value = values[i];
        double deviation =
            ref.Value ? static_cast<double>(value - ref.Value) / ref.Value : (value ? 1.0 : 0.0);
        bool ok = ref.Tolerance == 0.0 ? value == ref.Value : std::abs(deviation) <= ref.Tolerance;
        if (ref.Tolerance == 0.0 && !ok) exact = false;
        std::printf("CHECK %s=%ld reference=%ld deviation=%+.2f%% %s\n", ref.Name, value, ref.Value,
                    100.0 * deviation, ok ? "ok" : (ref.Tolerance == 0.0 ? "MISMATCH" : "outside tolerance"));
    }
    return exact;
}

// The ground's height at (x, z) as the field's triangles give it: each cell is
// split along the diagonal from (x0 + 1, z0) to (x0, z0 + 1).
double SurfaceHeight(double x, double z) {
    double x0 = std::floor(x), z0 = std::floor(z);
    double u = x - x0, v = z - z0;
    double h00 = Height(x0, z0), h10 = Height(x0 + 1, z0), h01 = Height(x0, z0 + 1),
           h11 = Height(x0 + 1, z0 + 1);
    if (u + v <= 1.0) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1.0 - u) + (h10 - h11) * (1.0 - v);
}

bool SelfCheck() {
    bool ok = true;
    PeakRandom random(1234567);
    const uint32_t expected[] = {42034982u, 3805524628u, 78537300u};
    for (uint32_t want : expected) {
        uint32_t got = random.Next();
        std::printf("SELFCHECK xorshift32 %u (want %u) %s\n", got, want, got == want ? "ok" : "FAILED");
        ok = ok && got == want;
    }

    engine::World world;
    PeakScene::BuildTerrain(world);
    world.GetPhysics().SyncTransforms();
    // The check point first (the other split would give -0.00125), then points
    // across the field, edges included.
    const double points[][2] = {{0.5, 18.5},  {-63.7, -63.2}, {63.9, 63.8}, {-20.25, 33.6},
                                {41.3, -7.9}, {12.8, 12.1},   {-0.4, 0.3}};
    for (const auto& p : points) {
        engine::RaycastHit hit;
        glm::vec3 from(static_cast<float>(p[0]), 10.f, static_cast<float>(p[1]));
        bool found = world.GetPhysics().Raycast(from, {0.f, -1.f, 0.f}, 20.f, engine::Layers::ALL, hit);
        double want = SurfaceHeight(p[0], p[1]);
        bool good = found && std::abs(hit.Point.y - want) < 1e-4;
        std::printf("SELFCHECK terrain at (%.2f, %.2f): %.5f (want %.5f) %s\n", p[0], p[1],
                    found ? hit.Point.y : NAN, want, good ? "ok" : "FAILED");
        ok = ok && good;
    }
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    bool split = true;
    const char* tracePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--self-check")) return SelfCheck() ? 0 : 1;
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-split")) {
            split = false;
        } else if (!std::strcmp(argv[i], "--trace") && i + 1 < argc) {
            tracePath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--no-split] [--self-check] [--trace FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    std::FILE* trace = nullptr;
    if (tracePath && !(trace = std::fopen(tracePath, "w"))) {
        std::fprintf(stderr, "cannot write the trace to %s\n", tracePath);
        return 2;
    }

    std::vector<RunResult> results;
    bool exact = true;
    for (int i = 0; i < runs; ++i) {
        results.push_back(RunOnce(split, i == 0 ? trace : nullptr));  // the runs are identical
        PrintRun(results.back());
        exact = Check(results.back()) && exact;
    }
    if (trace) std::fclose(trace);
    if (runs > 1) {
        using engine::FramePhase;
        auto median = [&](auto get) {
            std::vector<double> v;
            for (const RunResult& r : results)
                v.push_back(PerFrameMs(get(r)));
            return Median(v);
        };
        std::printf(
            "MEDIAN engine=velmora runs=%d ms_per_frame=%.4f world_step_ms=%.4f gameplay_ms=%.4f "
            "tweens_ms=%.4f queries_ms=%.4f\n",
            runs, median([](const RunResult& r) { return r.WallSeconds; }),
            median([](const RunResult& r) { return r.Timings[FramePhase::PhysicsStep]; }),
            median([](const RunResult& r) { return r.Timings[FramePhase::FixedUpdate]; }),
            median([](const RunResult& r) { return r.Timings[FramePhase::Tweens]; }),
            median([](const RunResult& r) { return r.Timings[FramePhase::LateUpdate]; }));
    }
    return exact ? 0 : 1;
}
