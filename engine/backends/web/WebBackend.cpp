#include "engine/backends/web/WebBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

WebBackend::WebBackend(Page& page, SdlBackendSettings settings) : page(page), window(std::move(settings)) {}

WebBackend::~WebBackend() {
    if (running) page.StopFrames();
    if (listening) page.StopListening();
}

bool WebBackend::Open(World& world) {
    if (!window.Open(world)) return false;
    Listen(world);
    return true;
}

void WebBackend::Listen(World& w) {
    if (listening) page.StopListening();
    page.Listen(*this, w);
    listening = true;
    if (page.Hidden()) OnPageVisible(w, false);
}

void WebBackend::OnPageVisible(World& world, bool nowVisible) {
    if (nowVisible == attention.Visible()) return;
    attention.SetVisible(world.GetInput(), nowVisible);
    page.SetSoundSuspended(!nowVisible);
    Log::Info(nowVisible ? "Page: visible again" : "Page: hidden; sound off");
    // The time away is not game time: the next frame starts the clock afresh.
    if (nowVisible) lastFrameMs = -1.0;
}

void WebBackend::OnPageUpright(World& world, bool upright) {
    if (upright == attention.Upright()) return;
    // The sound stays: the player is still there, turning the phone.
    attention.SetUpright(world.GetInput(), upright);
    Log::Info(upright ? "Page: held upright; the game waits" : "Page: held in landscape again");
}

void WebBackend::OnPageTouch(World& world, int phase, int identifier, float x, float y) {
    using Phase = SdlInput::FingerPhase;
    static constexpr Phase PHASES[] = {Phase::Down, Phase::Motion, Phase::Up, Phase::Cancel};
    if (phase < 0 || phase > 3 || !window.IsOpen()) return;
    window.Input().OnFinger(world.GetInput(), identifier, PHASES[phase], x, y, false);
}

void WebBackend::OnDeviceRotation(World& world, double alpha, double beta, double gamma, int screenAngle) {
    // The browser reports about the device's portrait axes; the game turns its
    // view about the screen's, which the orientation angle rotates.
    const double radians = screenAngle * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double toRadians = M_PI / 180.0;
    glm::vec3 rate(static_cast<float>((c * beta + s * gamma) * toRadians),
                   static_cast<float>((-s * beta + c * gamma) * toRadians),
                   static_cast<float>(alpha * toRadians));
    world.GetInput().InjectGyro(true, rate);
}

bool WebBackend::FrameDue(double nowMs, double lastMs, int targetFrameRate) {
    if (lastMs < 0.0 || targetFrameRate <= 0) return true;
    // Animation frames come at the display's pace; a frame that comes within a
    // millisecond of its slot counts as on time, so 60 on a 60 Hz display skips none.
    return nowMs - lastMs >= 1000.0 / targetFrameRate - 1.0;
}

void WebBackend::Run(World& w, std::function<bool()> frame) {
    world = &w;
    customFrame = std::move(frame);
    lastFrameMs = -1.0;
    if (running) page.StopFrames();
    running = true;
    page.StartFrames([this] { AnimationFrame(); });
}

void WebBackend::AnimationFrame() {
    if (!running) return;
    if (!FrameDue(page.NowMs(), lastFrameMs, world->VSyncCount() > 0 ? 0 : world->TargetFrameRate())) return;
    if (!(customFrame ? customFrame() : RunFrame(*world, *this))) {
        running = false;
        page.StopFrames();
        Log::Info("Page: the game stopped");
    }
}

bool WebBackend::PumpEvents(World& w) {
    return window.PumpEvents(w);
}

float WebBackend::NextFrameDelta(World&) {
    const double now = page.NowMs();
    float delta = lastFrameMs < 0.0 ? 1.f / 60.f : static_cast<float>((now - lastFrameMs) / 1000.0);
    lastFrameMs = now;
    if (window.Settings().FixedFrameTime > 0.f) return window.Settings().FixedFrameTime;
    return std::clamp(delta, 1e-4f, window.Settings().MaxFrameTime);
}

void WebBackend::Present(World& w) {
    window.Present(w);
}

}  // namespace engine
