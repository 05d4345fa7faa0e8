// The game in a browser page: the page's side of the start (app/GameStart.h):
// the web backend over the page's canvas, the save in the browser's stores,
// frames from the browser's animation frames, the options from the page's
// address (app/web/PageOptions.h).
#include <emscripten.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/BusyMoment.h"
#include "app/GameApp.h"
#include "app/GameStart.h"
#include "app/StoredKeys.h"
#include "app/web/PageOptions.h"
#include "app/web/PageProbe.h"
#include "app/web/emscripten/WebTour.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/sdl/GlCallCounts.h"
#include "engine/backends/web/LocalStorageSlot.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/emscripten/EmscriptenPage.h"
#include "engine/backends/web/emscripten/WebAudioDevice.h"
#include "engine/backends/web/emscripten/WebPlatform.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SnapshotStore.h"
#include "engine/util/Log.h"

namespace {

using velmora::BusyMoment;

// The page's side of the start.
class PageHost final : public velmora::StartHost {
public:
    PageHost(engine::Page& page, bool bench) : page(page), bench(bench) {}

    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        if (bench) {
            auto store = std::make_unique<engine::MemoryStore>();
            BusyMoment::PrepareStore(*store);
            return store;
        }
        auto saved = std::make_unique<engine::SnapshotStore>(std::make_unique<engine::LocalStorageSlot>(page),
                                                             velmora::StoredKindOf);
        if (!saved->IsPersistent())
            engine::Log::Warning("Page: this browser keeps no save; progress lasts until the page closes");
        return saved;
    }
    std::unique_ptr<engine::Backend> OpenBackend(engine::World& world, engine::SdlBackendSettings settings,
                                                 std::string& error) override {
        settings.FontPath = "/fonts/DejaVuSans.ttf";
        settings.BoldFontPath = "/fonts/DejaVuSans-Bold.ttf";
        auto opened = std::make_unique<engine::WebBackend>(page, std::move(settings));
        if (!opened->Open(world)) {
            error = opened->Error();
            return nullptr;
        }
        backend = opened.get();
        this->world = &world;
        return opened;
    }
    std::unique_ptr<engine::Platform> MakePlatform() override {
        return std::make_unique<engine::WebPlatform>();
    }
    std::unique_ptr<engine::AudioDevice> OpenAudio() override { return engine::WebAudioDevice::Open(); }
    void Drive(std::function<bool()> frame) override { backend->Run(*world, std::move(frame)); }
    void CannotOpen(const std::string& error) override {
        engine::Log::Error("Page: the game cannot draw here: " + error);
    }
    void Tell(std::string_view moment) override { page.Tell(std::string(moment)); }

    engine::WebBackend& Backend() { return *backend; }

private:
    engine::Page& page;
    bool bench;
    engine::WebBackend* backend = nullptr;  // owned by the start
    engine::World* world = nullptr;
};

constexpr int BENCH_WARMUP_FRAMES = 60;
constexpr int BENCH_FRAMES = 300;

// Lives as long as the page: the browser calls back into it after main returns.
struct Session {
    engine::EmscriptenPage page;
    std::unique_ptr<PageHost> host;
    std::unique_ptr<velmora::GameStart> start;
    std::unique_ptr<BusyMoment> moment;
    std::vector<double> frameMs, workMs;
    std::vector<engine::GlCallCounts> glCounts;  // each measured frame's GL calls
    double frameStart = -1.0;
    int warmupLeft = BENCH_WARMUP_FRAMES;
    bool reported = false;
};
Session* session = nullptr;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The median over the measured frames of one of the GL counts.
template <typename T>
double MedianCount(T engine::GlCallCounts::*field) {
    std::vector<double> values;
    for (const engine::GlCallCounts& counts : session->glCounts)
        values.push_back(static_cast<double>(counts.*field));
    return Median(std::move(values));
}

// What a frame asks of WebGL (GlCallCounts.h), each count the median of the measured frames.
std::string GlCountsText() {
    using C = engine::GlCallCounts;
    char text[352];
    std::snprintf(text, sizeof text,
                  "draws %.0f (instanced %.0f), uniforms %.0f (held back %.0f), buffer uploads %.0f "
                  "(%.1f KB), state changes %.0f (held back %.0f), texture uploads %.0f, error checks %.0f, "
                  "uniform lookups %.0f, GL calls %.0f",
                  MedianCount(&C::Draws), MedianCount(&C::InstancedDraws), MedianCount(&C::Uniforms),
                  MedianCount(&C::UniformsRepeated), MedianCount(&C::BufferUploads),
                  MedianCount(&C::BufferBytes) / 1024.0, MedianCount(&C::StateChanges),
                  MedianCount(&C::StatesRepeated), MedianCount(&C::TextureUploads),
                  MedianCount(&C::ErrorChecks), MedianCount(&C::UniformLookups), MedianCount(&C::Calls));
    return text;
}

// One measured frame of the benchmark: the refill, the frame, and a read of
// one pixel so the GPU's share of the work is inside the time.
bool BenchFrame() {
    double now = session->page.NowMs();
    if (session->frameStart >= 0.0) session->frameMs.push_back(now - session->frameStart);
    session->frameStart = now;
    session->moment->Refill();
    if (!session->start->Frame()) return false;
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    session->workMs.push_back(session->page.NowMs() - now);
    session->glCounts.push_back(session->host->Backend().Window().Stats().Gl);
    // The first frames fill the pools and warm the shaders: they are not counted.
    if (session->warmupLeft > 0) {
        if (--session->warmupLeft == 0) {
            session->frameMs.clear();
            session->workMs.clear();
            session->glCounts.clear();
        }
        return true;
    }
    if (session->reported || session->workMs.size() < BENCH_FRAMES || session->frameMs.size() < BENCH_FRAMES)
        return true;
    session->reported = true;
    engine::World& world = session->start->App().World();
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench: busy moment %dx%d, %d enemies, %d bolts, %d coins: median frame %.2f ms, "
                  "median work %.2f ms over %zu frames; a frame's GL: ",
                  world.ScreenWidth(), world.ScreenHeight(), session->moment->LiveEnemies(),
                  session->moment->Bolts(), session->moment->Coins(), Median(session->frameMs),
                  Median(session->workMs), session->workMs.size());
    engine::Log::Info(line + GlCountsText());
    session->page.Tell("bench-done");
    return true;
}

}  // namespace

// The page's console asks through this (Module.probe()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_probe() {
    static std::string last;
    last = session && session->start && session->start->Booted()
               ? velmora::ProbeGame(session->start->App().World())
               : "{}";
    return last.c_str();
}

int main() {
    engine::Log::AttachStdout();  // the console: the game's log lines are part of what it does
    session = new Session();
    const velmora::PageOptions options = velmora::ReadPageOptions(session->page);
    if (options.Tour) {
        velmora::StartPageTour(options.Start.Seed, options.TourUpTo);
        return 0;
    }
    session->host = std::make_unique<PageHost>(session->page, options.Bench);
    session->start = std::make_unique<velmora::GameStart>(options.Start, *session->host);
    if (!session->start->Open()) return 1;
    if (options.Bench) {
        std::string error;
        session->moment = BusyMoment::Prepare(session->start->App(), session->host->Backend(), error);
        if (!session->moment) {
            engine::Log::Error("bench: " + error);
            session->page.Tell("failed");
            return 1;
        }
        session->start->Run([] { return BenchFrame(); });
    } else {
        session->start->Run();
    }
    return 0;
}
