// Window frames at 1280x720 under Mesa's software renderer: 200 lit boxes, a
// few point lights and an interface canvas (panels, a filled bar, texts), drawn
// and swapped each iteration. Reports the median frame time (median_ms) beside
// Google Benchmark's mean.
//
// Runs on SDL's "offscreen" driver when there is no DISPLAY (no X server
// needed), or on the display DISPLAY names (Xvfb, a desktop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"

namespace {

// A unit box with a flat colour per face, wound clockwise from the front.
std::shared_ptr<const engine::Mesh> Box() {
    // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
    // would need three different normals.
    auto mesh = std::make_shared<engine::Mesh>();
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.f, -1.f}) {
            // n reaches from the centre to the face and u is half an edge. For a = 0 and sign = 1,
            // n is (0.5, 0, 0), u is (0, 0.5, 0) and v comes out as (0, 0, 0.5), so the corners
            // lie at x = 0.5 with y and z at plus or minus 0.5.
            glm::vec3 n = axes[a] * sign * 0.5f, u = axes[(a + 1) % 3] * 0.5f;
            // Flipping the sign of n flips v as well, so opposite faces keep the same winding when
            // each is seen from outside.
            glm::vec3 v = glm::cross(n * 2.f, u);
            // Index of this face's first vertex, taken before its corners are added; the face's
            // six indices are offsets from it.
            auto base = static_cast<uint32_t>(mesh->Positions.size());
            for (glm::vec3 p : {n - u - v, n + u - v, n + u + v, n - u + v}) {
                mesh->Positions.push_back(p);
                mesh->Normals.push_back(n * 2.f);
                mesh->Colors.push_back(glm::vec4(1.f));
            }
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                mesh->Indices.push_back(base + i);
        }
    // Has to follow the loop, since the bounds come from the finished positions.
    mesh->RecalculateBounds();
    return mesh;
}

void BuildScene(engine::World& world) {
    // A fixed seed gives the same colours and angles each time the scene is built, so runs with
    // different sample counts draw the same picture.
    engine::Random random(7);
    engine::GameObject* cam = world.CreateGameObject("Camera");
    cam->GetTransform().SetPosition({0.f, 14.f, -26.f});
    cam->GetTransform().SetEulerAngles({28.f, 0.f, 0.f});
    cam->AddComponent<engine::Camera>();
    engine::GameObject* sun = world.CreateGameObject("Sun");
    sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<engine::Light>()->Type = engine::LightTypeEnum::Directional;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* glow = world.CreateGameObject("Glow");
        // The four lights stand at x = -12, -4, 4 and 12, in a row across the field of boxes.
        glow->GetTransform().SetPosition({-12.f + 8.f * static_cast<float>(i), 2.f, 0.f});
        auto* light = glow->AddComponent<engine::Light>();
        light->Color = {1.f, 0.6f, 0.3f, 1.f};
        light->Range = 8.f;
    }
    // One mesh serves all the boxes, while each box gets a material of its own to carry its
    // colour.
    auto box = Box();
    for (int i = 0; i < 200; ++i) {
        auto material = std::make_shared<engine::Material>("Standard");
        material->SetColor("_Color",
                           {random.Range(0.2f, 1.f), random.Range(0.2f, 1.f), random.Range(0.2f, 1.f), 1.f});
        engine::GameObject* go = world.CreateGameObject("Box");
        // A grid of 20 columns and 10 rows, 2 units apart: box 0 is at (-19, -6) in x and z, box
        // 199 at (19, 12). A height of 0.5 rests a unit box on y = 0, and turning it about y alone
        // keeps it there.
        go->GetTransform().SetPosition(
            {-19.f + 2.f * static_cast<float>(i % 20), 0.5f, -6.f + 2.f * static_cast<float>(i / 20)});
        go->GetTransform().SetEulerAngles({0.f, random.Range(0.f, 90.f), 0.f});
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->Mesh = box;
        renderer->SetSharedMaterial(material);
    }

    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Adds a child of the canvas with the given position and size; the caller puts the graphic on
    // it.
    auto element = [&](glm::vec2 at, glm::vec2 size) {
        engine::GameObject* go = world.CreateGameObject("Element", &canvas->GetTransform());
        go->AddComponent<engine::RectTransform>()->Place({0.f, 0.f}, at, size, {0.f, 0.f});
        return go;
    };
    for (int i = 0; i < 8; ++i) {
        // Buttons are 200 wide at a pitch of 230, which leaves gaps of 30; the last one starts at
        // 1650.
        auto* button = element({40.f + 230.f * static_cast<float>(i), 40.f}, {200.f, 120.f})
                           ->AddComponent<engine::Image>();
        // Must match the name BM_RenderFrame registers before the scene is built.
        button->Sprite = "Bench/Button";
        button->Color = {0.3f, 0.5f, 0.9f, 0.9f};
        // The label is an element of its own with the same rectangle as its button, created after
        // it.
        auto* label = element({40.f + 230.f * static_cast<float>(i), 40.f}, {200.f, 120.f})
                          ->AddComponent<engine::Text>();
        label->Value = "Spell " + std::to_string(i + 1);
        label->FontSize = 40.f;
    }
    auto* back = element({40.f, 980.f}, {700.f, 60.f})->AddComponent<engine::Image>();
    back->Color = {0.f, 0.f, 0.f, 0.6f};
    // Same rectangle as the backing panel, so the 30 percent that is not filled leaves the panel
    // showing.
    auto* bar = element({40.f, 980.f}, {700.f, 60.f})->AddComponent<engine::Image>();
    bar->Color = {0.9f, 0.2f, 0.2f, 1.f};
    bar->Type = engine::ImageTypeEnum::Filled;
    bar->FillAmount = 0.7f;
    auto* cooldown = element({1700.f, 40.f}, {160.f, 160.f})->AddComponent<engine::Image>();
    cooldown->Type = engine::ImageTypeEnum::Filled;
    cooldown->FillMethod = engine::FillMethodEnum::Radial360;
    cooldown->FillAmount = 0.4f;
    auto* title = element({600.f, 900.f}, {720.f, 120.f})->AddComponent<engine::Text>();
    title->Value = "Wave 3 of 10";
    title->FontSize = 80.f;
    title->Bold = true;
}

void BM_RenderFrame(benchmark::State& state) {
    // Declared before the backend, which gets a pointer to it through the settings, so it is
    // destroyed after the backend.
    engine::SpriteRegistry sprites;
    sprites.Register(
        "Bench/Button",
        [](uint32_t* rgba, int w, int h) {
            for (int i = 0; i < w * h; ++i)
                rgba[i] = engine::SpriteRegistry::Rgba(255, 255, 255);
        },
        64, 64, 12);
    engine::SdlBackendSettings settings;
    // The benchmark argument "msaa": 0 or 4.
    settings.Multisample = static_cast<int>(state.range(0));
    settings.FixedFrameTime = 1.f / 60.f;
    settings.Sprites = &sprites;
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none; the null test has to come first.
    if (!display || !*display) settings.VideoDriver = "offscreen";
    engine::World world;
    engine::SdlBackend backend(settings);
    if (!backend.Open(world)) {
        state.SkipWithError(backend.Error().c_str());
        return;
    }
    // With vertical sync on, the swap would wait for the display and the timing would show its
    // refresh rate instead of the cost of a frame.
    world.SetVSyncCount(0);
    BuildScene(world);
    engine::RunFrames(world, backend, 3);  // uploads and glyphs out of the way

    std::vector<double> frames;
    for (auto _ : state) {
        // The clock covers events, simulation and presenting; storing the sample falls outside it.
        auto start = std::chrono::steady_clock::now();
        backend.PumpEvents(world);
        world.Tick(backend.NextFrameDelta(world));
        backend.Present(world);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Needed in every iteration, because the benchmark is registered with manual time and
        // takes its mean from these values.
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    // GL runs a frame or two behind the calls, so single frames swing between
    // quick and slow; the median is taken over the mean of every 8 frames.
    std::vector<double> batches;
    // Only full groups of 8 count: 20 frames give two batches and the last 4 are left out. Adding
    // 8 to i, rather than taking 8 from the unsigned size, keeps short runs from wrapping round.
    for (size_t i = 0; i + 8 <= frames.size(); i += 8) {
        double sum = 0.0;
        for (size_t k = i; k < i + 8; ++k)
            sum += frames[k];
        batches.push_back(sum / 8.0);
    }
    std::sort(batches.begin(), batches.end());
    // With an even number of batches this takes the upper of the two middle ones, such as index 2
    // of 4. A run of fewer than 8 frames has no batch and reports 0.
    state.counters["median_ms"] = batches.empty() ? 0.0 : batches[batches.size() / 2] * 1000.0;
    state.counters["draw_calls"] = backend.Stats().DrawCalls;
    state.counters["ui_draw_calls"] = backend.Stats().UIDrawCalls;
    state.SetLabel(backend.VideoDriver() + ", " + backend.GlVersion());
}

}  // namespace

// The minimum of 2 seconds is counted in the manual frame times, so building the scene does not
// use it up.
BENCHMARK(BM_RenderFrame)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_MAIN();
