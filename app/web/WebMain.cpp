// The game in a browser page: the web backend over the page's canvas, the save
// in the browser's localStorage, frames from the browser's animation frames.
// The page's address picks the mode:
//   index.html            the game
//   index.html?seed=S     the same with another seed of the game's random numbers
//   index.html?bench      the busy-moment benchmark: the median frame time and the GL calls
//                         a frame makes go to the console
//   index.html?max-frame=S   a frame counts at most S seconds (default the window's 0.25)
//   index.html?frames=N   N frames at the window's fixed step, then the game stops with its
//                         last picture shown, as `velmora --screenshot FILE --frames N` takes it
//   index.html?tour       the tour of every screen at the page's shape, its sheet offered for
//                         download; ?tour=MOMENT up to that moment (app/web/WebTour.h)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BusyMoment.h"
#include "app/GameApp.h"
#include "app/StoredKeys.h"
#include "app/web/PageProbe.h"
#include "app/web/WebTour.h"
#include "content/audio/SoundLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl/GlCallCounts.h"
#include "engine/backends/web/LocalStorageSlot.h"
#include "engine/backends/web/WebAudioDevice.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SnapshotStore.h"
#include "engine/util/Log.h"

namespace {

using velmora::BusyMoment;
using velmora::GameApp;

// The value of `name` in the page's query ("?bench&seed=4"): null when absent,
// "" when it has no value. The caller frees it.
// The blocks are JavaScript: clang-format would take === apart.
// clang-format off
EM_JS(char*, QueryValue, (const char* name), {
    var params = new URLSearchParams(location.search);
    var key = UTF8ToString(name);
    if (!params.has(key)) return 0;
    var value = params.get(key) || "";
    var size = lengthBytesUTF8(value) + 1;
    var copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

EM_JS(void, TellPage, (const char* what), {
    if (Module['onGameEvent']) Module['onGameEvent'](UTF8ToString(what));
});
// clang-format on

std::optional<std::string> Query(const char* name) {
    char* value = QueryValue(name);
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

constexpr int BENCH_WARMUP_FRAMES = 60;
constexpr int BENCH_FRAMES = 300;

// Lives as long as the page: the browser calls back into it after main returns.
struct Page {
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<BusyMoment> moment;
    std::vector<double> frameMs, workMs;
    std::vector<engine::GlCallCounts> glCounts;  // each measured frame's GL calls
    double frameStart = -1.0;
    int warmupLeft = BENCH_WARMUP_FRAMES;
    bool reported = false;
    long framesLeft = 0;  // ?frames=N: the frames still to run
};
Page* page = nullptr;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The median over the measured frames of one of the GL counts.
template <typename T>
double MedianCount(T engine::GlCallCounts::*field) {
    std::vector<double> values;
    for (const engine::GlCallCounts& counts : page->glCounts)
        values.push_back(static_cast<double>(counts.*field));
    return Median(std::move(values));
}

// What a frame asks of WebGL (GlCallCounts.h), each count the median of the measured frames.
std::string GlCountsText() {
    using C = engine::GlCallCounts;
    char text[320];
    std::snprintf(text, sizeof text,
                  "draws %.0f (instanced %.0f), uniforms %.0f (held back %.0f), buffer uploads %.0f "
                  "(%.1f KB), state changes %.0f (held back %.0f), texture uploads %.0f, error checks %.0f, "
                  "GL calls %.0f",
                  MedianCount(&C::Draws), MedianCount(&C::InstancedDraws), MedianCount(&C::Uniforms),
                  MedianCount(&C::UniformsRepeated), MedianCount(&C::BufferUploads),
                  MedianCount(&C::BufferBytes) / 1024.0, MedianCount(&C::StateChanges),
                  MedianCount(&C::StatesRepeated), MedianCount(&C::TextureUploads),
                  MedianCount(&C::ErrorChecks), MedianCount(&C::Calls));
    return text;
}

// One measured frame of the benchmark: the refill, the frame, and a read of
// one pixel so the GPU's share of the work is inside the time.
bool BenchFrame() {
    double now = emscripten_get_now();
    if (page->frameStart >= 0.0) page->frameMs.push_back(now - page->frameStart);
    page->frameStart = now;
    page->moment->Refill();
    if (!engine::RunFrame(page->app->World(), *page->backend)) return false;
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    page->workMs.push_back(emscripten_get_now() - now);
    page->glCounts.push_back(page->backend->Window().Stats().Gl);
    // The first frames fill the pools and warm the shaders: they are not counted.
    if (page->warmupLeft > 0) {
        if (--page->warmupLeft == 0) {
            page->frameMs.clear();
            page->workMs.clear();
            page->glCounts.clear();
        }
        return true;
    }
    if (page->reported || page->workMs.size() < BENCH_FRAMES || page->frameMs.size() < BENCH_FRAMES)
        return true;
    page->reported = true;
    engine::World& world = page->app->World();
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench: busy moment %dx%d, %d enemies, %d bolts, %d coins: median frame %.2f ms, "
                  "median work %.2f ms over %zu frames; a frame's GL: ",
                  world.ScreenWidth(), world.ScreenHeight(), page->moment->LiveEnemies(),
                  page->moment->Bolts(), page->moment->Coins(), Median(page->frameMs), Median(page->workMs),
                  page->workMs.size());
    engine::Log::Info(line + GlCountsText());
    TellPage("bench-done");
    return true;
}

// One frame of a ?frames=N run; after the last the loop stops and the page is told.
bool CountedFrame() {
    if (!engine::RunFrame(page->app->World(), *page->backend)) return false;
    if (--page->framesLeft > 0) return true;
    TellPage("stopped");
    return false;
}

}  // namespace

// The page's console asks through this (Module.probe()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_probe() {
    static std::string last;
    last = page && page->app ? velmora::ProbeGame(page->app->World()) : "{}";
    return last.c_str();
}

int main() {
    engine::Log::AttachStdout();  // the console: the game's log lines are part of what it does
    page = new Page();
    const bool bench = Query("bench").has_value();
    uint64_t seed = 1;
    if (std::optional<std::string> s = Query("seed")) seed = std::strtoull(s->c_str(), nullptr, 10);
    if (std::optional<std::string> tour = Query("tour")) {
        velmora::StartPageTour(seed, *tour);
        return 0;
    }

    std::unique_ptr<engine::KeyValueStore> store;
    if (bench) {
        store = std::make_unique<engine::MemoryStore>();
        BusyMoment::PrepareStore(*store);
    } else {
        auto saved = std::make_unique<engine::SnapshotStore>(std::make_unique<engine::LocalStorageSlot>(),
                                                             velmora::StoredKindOf);
        if (!saved->IsPersistent())
            engine::Log::Warning("Page: this browser keeps no save; progress lasts until the page closes");
        store = std::move(saved);
    }
    velmora::GameAppSettings settings{.Seed = bench ? 3u : seed};
    page->app = std::make_unique<GameApp>(settings, std::move(store));

    engine::SdlBackendSettings window;
    window.FontPath = "/fonts/DejaVuSans.ttf";
    window.BoldFontPath = "/fonts/DejaVuSans-Bold.ttf";
    if (std::optional<std::string> frames = Query("frames"))
        page->framesLeft = std::max(1L, std::strtol(frames->c_str(), nullptr, 10));
    if (bench || page->framesLeft > 0) window.FixedFrameTime = page->app->Settings().FrameTime;
    // ?max-frame=S: a frame counts at most S seconds of game time (the window's
    // cap by default): on a machine too slow for the page, the game slows down
    // instead of jumping ahead between two touches (the browser test uses it).
    if (std::optional<std::string> cap = Query("max-frame")) {
        float seconds = std::strtof(cap->c_str(), nullptr);
        if (seconds > 0.f && seconds < window.MaxFrameTime) window.MaxFrameTime = seconds;
    }
    page->backend = std::make_unique<engine::WebBackend>(window);
    engine::World& world = page->app->World();
    if (!page->backend->Open(world)) {
        engine::Log::Error("Page: the game cannot draw here: " + page->backend->Error());
        TellPage("failed");
        return 1;
    }
    world.SetPlatform(std::make_unique<engine::WebPlatform>());
    world.GetAudio().SetDevice(engine::WebAudioDevice::Open());
    velmora::SoundLibrary::Shared().PrepareAll();
    if (!page->app->Boot()) {
        TellPage("failed");
        return 1;
    }
    if (bench) {
        std::string error;
        page->moment = BusyMoment::Prepare(*page->app, *page->backend, error);
        if (!page->moment) {
            engine::Log::Error("bench: " + error);
            TellPage("failed");
            return 1;
        }
        page->backend->Run(world, [] { return BenchFrame(); });
    } else if (page->framesLeft > 0) {
        page->backend->Run(world, [] { return CountedFrame(); });
    } else {
        page->backend->Run(world);
    }
    TellPage("running");
    return 0;
}
