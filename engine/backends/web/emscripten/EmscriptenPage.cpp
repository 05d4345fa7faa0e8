#include "engine/backends/web/emscripten/EmscriptenPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/backends/web/WebBackend.h"

namespace engine {

namespace {

// Whom the page's listeners tell (Listen), and what the animation frames run.
WebBackend* listener = nullptr;
World* listenerWorld = nullptr;

// The blocks are JavaScript: clang-format would take === apart.
// clang-format off

// The page's sound (WebAudioDevice.h). The page resumes it at the first touch
// (browsers keep audio silent until a gesture) and marks it so.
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

// localStorage itself may be missing or throw on every touch (storage turned
// off, some private modes): those read as nothing saved and refuse writes.
// The stamp sits beside the text as "<key>.savedAt".
EM_JS(char*, LocalGet, (const char* key, double* savedAt), {
    var name = UTF8ToString(key);
    var value = null;
    try {
        value = window.localStorage.getItem(name);
        HEAPF64[savedAt >> 3] = Number(window.localStorage.getItem(name + '.savedAt')) || 0;
    } catch (error) {
        value = null;
    }
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

EM_JS(int, LocalSet, (const char* key, const char* value, double savedAt), {
    var name = UTF8ToString(key);
    try {
        window.localStorage.setItem(name, UTF8ToString(value));
        window.localStorage.setItem(name + '.savedAt', String(savedAt));
        return 1;
    } catch (error) {
        return 0;
    }
});

// The IndexedDB copy (Module.velmoraDurable, page.js), read before the game started.
EM_JS(char*, DurableGet, (const char* key, double* savedAt), {
    var durable = Module['velmoraDurable'];
    var kept = durable && durable.loaded[UTF8ToString(key)];
    if (!kept) return 0;
    HEAPF64[savedAt >> 3] = kept.savedAt;
    var size = lengthBytesUTF8(kept.text) + 1;
    var copy = _malloc(size);
    stringToUTF8(kept.text, copy, size);
    return copy;
});

EM_JS(int, DurableSet, (const char* key, const char* value, double savedAt), {
    var durable = Module['velmoraDurable'];
    return durable && durable.put(UTF8ToString(key), UTF8ToString(value), savedAt) ? 1 : 0;
});

EM_JS(double, SaveStamp, (), {
    var durable = Module['velmoraDurable'];
    return durable ? durable.stamp() : Date.now();
});
// clang-format on

std::optional<std::string> TakeText(char* value) {
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

std::optional<Page::SavedCopy> TakeCopy(char* value, double savedAt) {
    std::optional<std::string> text = TakeText(value);
    if (!text) return std::nullopt;
    return Page::SavedCopy{std::move(*text), savedAt};
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (listener) listener->OnPageVisible(*listenerWorld, !event->hidden);
    return EM_FALSE;
}

EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    if (!listener || !(event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE))
        return EM_FALSE;
    listener->OnDeviceRotation(*listenerWorld, event->rotationRateAlpha, event->rotationRateBeta,
                               event->rotationRateGamma, ScreenAngle());
    return EM_FALSE;
}

void RunAnimationFrame(void* page) {
    auto& frame = *static_cast<std::function<void()>*>(page);
    if (frame) frame();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_page_visible(int visible) {
    if (listener) listener->OnPageVisible(*listenerWorld, visible != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_page_upright(int upright) {
    if (listener) listener->OnPageUpright(*listenerWorld, upright != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_touch(int phase, int identifier, float x, float y) {
    if (listener) listener->OnPageTouch(*listenerWorld, phase, identifier, x, y);
}

EmscriptenPage::~EmscriptenPage() {
    StopFrames();
    StopListening();
}

double EmscriptenPage::NowMs() {
    return emscripten_get_now();
}

double EmscriptenPage::DateMs() {
    return emscripten_date_now();
}

bool EmscriptenPage::Hidden() {
    EmscriptenVisibilityChangeEvent state;
    return emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden;
}

void EmscriptenPage::SetSoundSuspended(bool suspended) {
    SetAudioSuspended(suspended ? 1 : 0);
}

void EmscriptenPage::StartFrames(std::function<void()> next) {
    emscripten_cancel_main_loop();
    frame = std::move(next);
    emscripten_set_main_loop_arg(&RunAnimationFrame, &frame, 0, EM_FALSE);
}

void EmscriptenPage::StopFrames() {
    // Called from inside a frame too: the loop stops after it, and the frame's
    // function lives on until then.
    emscripten_cancel_main_loop();
}

void EmscriptenPage::Listen(WebBackend& backend, World& world) {
    const bool first = listener == nullptr;
    listener = &backend;
    listenerWorld = &world;
    if (!first) return;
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
}

void EmscriptenPage::StopListening() {
    if (!listener) return;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    // The page's own listeners stay and find no one.
    listener = nullptr;
    listenerWorld = nullptr;
}

std::optional<std::string> EmscriptenPage::Query(const std::string& name) {
    return TakeText(QueryValue(name.c_str()));
}

void EmscriptenPage::Tell(const std::string& moment) {
    TellPage(moment.c_str());
}

std::optional<Page::SavedCopy> EmscriptenPage::ReadLocal(const std::string& key) {
    double savedAt = 0.0;
    char* text = LocalGet(key.c_str(), &savedAt);
    return TakeCopy(text, savedAt);
}

bool EmscriptenPage::WriteLocal(const std::string& key, const SavedCopy& copy) {
    return LocalSet(key.c_str(), copy.Text.c_str(), copy.SavedAt) != 0;
}

std::optional<Page::SavedCopy> EmscriptenPage::ReadDurable(const std::string& key) {
    double savedAt = 0.0;
    char* text = DurableGet(key.c_str(), &savedAt);
    return TakeCopy(text, savedAt);
}

bool EmscriptenPage::WriteDurable(const std::string& key, const SavedCopy& copy) {
    return DurableSet(key.c_str(), copy.Text.c_str(), copy.SavedAt) != 0;
}

double EmscriptenPage::NextSaveStamp() {
    return SaveStamp();
}

}  // namespace engine
