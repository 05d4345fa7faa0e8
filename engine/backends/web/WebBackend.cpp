#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

WebBackend* opened = nullptr;  // the page runs one game; its listeners find it here
World* openedWorld = nullptr;

// The page's sound (WebAudioDevice.h). The page resumes it at the first touch
// (browsers keep audio silent until a gesture) and marks it so.
// The blocks are JavaScript: clang-format would take === apart.
// clang-format off
EM_JS(void, SetAudioSuspended, (int suspended), {
    var sound = Module['velmoraSound'];
    if (!sound) return;
    if (suspended) {
        sound.suspend();
    } else if (Module['velmoraAudioUnlocked']) {
        sound.resume();
    }
});

EM_JS(int, ScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle == 'number') return screen.orientation.angle;
    return typeof window.orientation == 'number' ? window.orientation : 0;
});

// A page being left (or put in the back-forward cache) fires pagehide, and a
// page shown again from that cache fires pageshow, without visibilitychange.
EM_JS(void, ListenToPageLifecycle, (), {
    addEventListener(
        'pagehide', function() { Module['_velmora_web_page_visible'](0); });
    addEventListener(
        'pageshow', function() {
            if (document.visibilityState != 'hidden') Module['_velmora_web_page_visible'](1);
        });
});

// The turn prompt shows under this media query (page.css): the game hears of
// the same turns.
EM_JS(void, ListenToOrientation, (), {
    var upright = matchMedia('(orientation: portrait)');
    var tell = function() { Module['_velmora_web_page_upright'](upright.matches ? 1 : 0); };
    if (upright.addEventListener) upright.addEventListener('change', tell);
    else upright.addListener(tell);
    tell();
});

// The page's own touch listeners on the canvas, in place of SDL's: SDL turns a
// touch the browser cancels (the system took the gesture) into a lift, which
// presses the button under it, and asks the browser to cancel every touchstart,
// even one it can no longer cancel (Chromium logs that as an error while it is
// busy, under fast or two-finger tapping). A cancelable touch is still
// cancelled, so that the page neither scrolls nor zooms and the browser makes
// no mouse events of it. Positions go as fractions of the canvas.
EM_JS(void, ListenToTouches, (), {
    var canvas = Module['canvas'];
    var phases = {touchstart : 0, touchmove : 1, touchend : 2, touchcancel : 3};
    var handle = function(event) {
        var box = canvas.getBoundingClientRect();
        var phase = phases[event.type];
        for (var i = 0; i < event.changedTouches.length; ++i) {
            var touch = event.changedTouches[i];
            Module['_velmora_web_touch'](phase, touch.identifier, (touch.clientX - box.left) / box.width,
                                         (touch.clientY - box.top) / box.height);
        }
        if (event.cancelable) event.preventDefault();
    };
    for (var type in phases) canvas.addEventListener(type, handle, {passive : false});
});
// clang-format on

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (opened) opened->OnPageVisible(*openedWorld, !event->hidden);
    return EM_FALSE;
}

EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    if (!opened || !(event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE))
        return EM_FALSE;
    opened->OnDeviceRotation(*openedWorld, event->rotationRateAlpha, event->rotationRateBeta,
                             event->rotationRateGamma, ScreenAngle());
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_page_visible(int visible) {
    if (opened) opened->OnPageVisible(*openedWorld, visible != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_page_upright(int upright) {
    if (opened) opened->OnPageUpright(*openedWorld, upright != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_touch(int phase, int identifier, float x, float y) {
    if (opened) opened->OnPageTouch(*openedWorld, phase, identifier, x, y);
}

WebBackend::WebBackend(SdlBackendSettings settings) : window(std::move(settings)) {}

WebBackend::~WebBackend() {
    if (opened != this) return;
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    opened = nullptr;
    openedWorld = nullptr;
}

bool WebBackend::Open(World& world) {
    if (!window.Open(world)) return false;
    opened = this;
    openedWorld = &world;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnDeviceMotion);
    ListenToPageLifecycle();
    ListenToOrientation();
    // SDL's touch handlers go (a null callback removes those of the target);
    // the page's own take their place.
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    ListenToTouches();
    EmscriptenVisibilityChangeEvent state;
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden)
        OnPageVisible(world, false);
    return true;
}

void WebBackend::OnPageVisible(World& world, bool nowVisible) {
    if (nowVisible == attention.Visible()) return;
    attention.SetVisible(world.GetInput(), nowVisible);
    SetAudioSuspended(nowVisible ? 0 : 1);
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
    if (phase < 0 || phase > 3) return;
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
    emscripten_set_main_loop_arg(&WebBackend::Frame, this, 0, EM_FALSE);
}

void WebBackend::Frame(void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    World& world = *backend.world;
    if (!FrameDue(emscripten_get_now(), backend.lastFrameMs,
                  world.VSyncCount() > 0 ? 0 : world.TargetFrameRate()))
        return;
    if (!(backend.customFrame ? backend.customFrame() : RunFrame(world, backend))) {
        emscripten_cancel_main_loop();
        Log::Info("Page: the game stopped");
    }
}

bool WebBackend::PumpEvents(World& w) {
    return window.PumpEvents(w);
}

float WebBackend::NextFrameDelta(World&) {
    const double now = emscripten_get_now();
    float delta = lastFrameMs < 0.0 ? 1.f / 60.f : static_cast<float>((now - lastFrameMs) / 1000.0);
    lastFrameMs = now;
    if (window.Settings().FixedFrameTime > 0.f) return window.Settings().FixedFrameTime;
    return std::clamp(delta, 1e-4f, window.Settings().MaxFrameTime);
}

void WebBackend::Present(World& w) {
    window.Present(w);
}

}  // namespace engine
