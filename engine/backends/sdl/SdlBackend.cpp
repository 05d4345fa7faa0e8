/*
 * Runs the game's window through SDL and draws into it with OpenGL. Open starts video, makes a
 * window with a context, loads the GL entry points, checks the version and then builds the
 * renderer and the input; a failure on the way goes through Fail, which records the message and
 * closes whatever was started. Once open, PumpEvents feeds the input, NextFrameDelta paces and
 * times the frames, and Present draws and swaps. Close takes things down in the order their
 * dependencies demand: renderer, GL table, context, window, video.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/GlRenderer.h"
#include "engine/backends/sdl/Screenshot.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

SDL_Window* AsWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Video drivers that need no display: they open, but nobody sees the window.
bool Headless(const char* driver) {
    // A null name counts as not headless, so an unset environment variable can be passed straight
    // in.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// "OpenGL ES 3.2 Mesa ..." or "4.5 (Core Profile) Mesa ...": the major and minor version.
bool ParseVersion(const char* text, int& major, int& minor) {
    if (!text) return false;
    const char* p = text;
    // Skips any words before the number: "OpenGL ES 3.2 Mesa" stops at the 3 and yields 3 and 2.
    // Text without a digit runs to its end and fails the scan.
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    return std::sscanf(p, "%d.%d", &major, &minor) == 2;
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendSettings settings) : settings(std::move(settings)) {}

SdlBackend::~SdlBackend() {
    Close();
}

bool SdlBackend::CancelFinger(World& world, int64_t sdlFingerId) {
    // False as well while there is no input, which is the case before Open and after Close.
    return input && input->CancelFinger(world.GetInput(), sdlFingerId);
}

// Close leaves the error text alone, so the caller can still read it afterwards. As this may run
// at any stage of Open, Close has to cope with a half-opened window.
void SdlBackend::Fail(std::string message) {
    error = std::move(message);
    Log::Error("Window: " + error);
    Close();
}

bool SdlBackend::Open(World& world) {
    if (IsOpen()) return true;
    error.clear();
    // Touches and the mouse are told apart by the game; SDL must not copy one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    // The setting wins over the environment: SDL_VIDEODRIVER counts only when no driver is set.
    const bool askedHeadless =
        Headless(settings.VideoDriver.c_str()) || (settings.VideoDriver.empty() && Headless(envDriver));
    if (!StartVideo(settings.VideoDriver.empty() ? nullptr : settings.VideoDriver.c_str())) return false;
    // SDL falls back to a driver without a display when it finds none; that
    // only counts as a window when it was asked for. An X server that is
    // resetting (its last client just left) refuses connections for a moment:
    // with DISPLAY set, ask for X11 by name a few times before giving up.
    const char* xDisplay = std::getenv("DISPLAY");
    for (int retry = 0; retry < 3 && Headless(videoDriver.c_str()) && !askedHeadless && xDisplay && *xDisplay;
         ++retry) {
        // SDL counts its starts, so without this stop the next StartVideo would keep the running
        // driver. The flag is cleared because a failing StartVideo ends in Close, which would
        // otherwise stop the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = false;
        SDL_Delay(10);
        if (!StartVideo("x11")) return false;
    }
    if (Headless(videoDriver.c_str()) && !askedHeadless) {
        Fail(
            "no display found (DISPLAY or WAYLAND_DISPLAY unset?); run with --headless, or set "
            "SDL_VIDEODRIVER=offscreen to render without a display");
        return false;
    }

    std::string reason;
    if (!CreateWindowAndContext(reason)) {
        Fail(reason);
        return false;
    }
    const char* missing = nullptr;
    // The lookup needs the context that CreateWindowAndContext has just made current, and nothing
    // may be called through gl before it succeeds.
    if (!gl.Load(SDL_GL_GetProcAddress, &missing)) {
        Fail(std::string("the GL context lacks ") + (missing ? missing : "an entry point"));
        return false;
    }
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const char* rendererName = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    glVersion = version ? version : "";
    int major = 0, minor = 0;
    // What the context reports decides, not what was asked for. ES passes from 3.0 on; desktop 3.2
    // is refused, while 3.3 and 4.0 pass.
    bool enough = ParseVersion(version, major, minor) &&
                  (gles ? major >= 3 : (major > 3 || (major == 3 && minor >= 3)));
    if (!enough) {
        Fail("OpenGL ES 3.0 or OpenGL 3.3 is needed; the context offers \"" + glVersion + "\"");
        return false;
    }

    renderer = std::make_unique<GlRenderer>(settings.Sprites, settings.Render);
    if (!renderer->Init(!gles, settings.FontPath, settings.BoldFontPath, reason)) {
        Fail("cannot build the shaders: " + reason);
        return false;
    }
    input = std::make_unique<SdlInput>();
    input->OpenGyro();

    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(AsWindow(window));
    // A display that reports no rate, or 0 for unknown, leaves refreshRate as it was.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate = mode.refresh_rate;
    // A new context has its own swap interval. No count of 0 or more equals -1, so the next call
    // really sets it instead of taking it as already applied.
    appliedVSync = -1;
    ApplySwapInterval(world.VSyncCount());
    // Comes after the input is made, so that the input receives the sizes too.
    UpdateDrawableSize(world);
    // Lets NextFrameDelta answer with a nominal step for the first frame, not the time since
    // opening.
    firstFrame = true;
    lastCounter = SDL_GetPerformanceCounter();
    Log::Info("Window: " + videoDriver + ", " + glVersion +
              (rendererName ? std::string(" on ") + rendererName : "") + ", " +
              std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight));
    return true;
}

// On failure this has already gone through Fail, so callers only return false. videoStarted is set
// on success alone, which pairs the stop in Close with one start.
bool SdlBackend::StartVideo(const char* driver) {
    // The hint only for this start, so a later Open makes its own choice.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        Fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
        return false;
    }
    videoStarted = true;
    const char* current = SDL_GetCurrentVideoDriver();
    // The driver SDL settled on, which need not be the one asked for; the headless checks in Open
    // and ApplySwapInterval go by this name.
    videoDriver = current ? current : "";
    return true;
}

bool SdlBackend::CreateWindowAndContext(std::string& reason) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // OpenGL ES 3.0 first (what phones run), then desktop 3.3 core; with the
    // samples asked for, then without.
    struct Attempt {
        bool es;
        int samples;
    };
    std::vector<Attempt> attempts;
    for (int samples : {settings.Multisample, 0}) {
        // With Multisample 4 and DesktopGl off the order is ES with 4, desktop with 4, ES with 0,
        // desktop with 0. With Multisample 0 the second pass would repeat the first and is
        // skipped; a negative count leaves only the pass without samples.
        if (samples < 0 || (samples == 0 && !attempts.empty() && attempts.back().samples == 0)) continue;
        if (!settings.DesktopGl) attempts.push_back({true, samples});
        attempts.push_back({false, samples});
    }
    std::string lastError;
    for (const Attempt& a : attempts) {
        // These attributes are global to SDL and are read when the window and its context are
        // made. Each attempt therefore starts from the defaults and makes a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples > 0 ? a.samples : 0);
        SDL_Window* w =
            SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, settings.Width), std::max(1, settings.Height), flags);
        if (!w) {
            lastError = SDL_GetError();
            continue;
        }
        SDL_GLContext c = SDL_GL_CreateContext(w);
        if (!c) {
            lastError = SDL_GetError();
            SDL_DestroyWindow(w);
            continue;
        }
        // The members are set only once both window and context exist, so a failed attempt leaves
        // nothing behind for Close to destroy.
        window = w;
        context = c;
        gles = a.es;
        SDL_GL_MakeCurrent(w, c);
        return true;
    }
    reason = "no OpenGL ES 3.0 or OpenGL 3.3 context could be made (" + lastError + ")";
    return false;
}

// Can be called at any stage and more than once: each step checks what it takes down, and the
// handles are cleared afterwards.
void SdlBackend::Close() {
    if (context) SDL_GL_MakeCurrent(AsWindow(window), static_cast<SDL_GLContext>(context));
    renderer.reset();  // its GL objects go while the context is current
    input.reset();
    // GlShader and MeshCache delete their objects through this table when destroyed, so it is
    // emptied only after the renderer is gone. The next Open fills it again for its own context.
    gl = GlApi{};
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(AsWindow(window));
    context = nullptr;
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted = false;
}

void SdlBackend::UpdateDrawableSize(World& world) {
    int w = 0, h = 0, ww = 0, wh = 0;
    // The drawable is measured in pixels and the window in screen units. On a high-density display
    // an 800x600 window can have a 1600x1200 drawable, so the input is given both.
    SDL_GL_GetDrawableSize(AsWindow(window), &w, &h);
    SDL_GetWindowSize(AsWindow(window), &ww, &wh);
    // A size of 0 never reaches the world or the renderer.
    w = std::max(1, w);
    h = std::max(1, h);
    if (input)
        input->SetSizes({static_cast<float>(ww), static_cast<float>(wh)},
                        {static_cast<float>(w), static_cast<float>(h)});
    drawableWidth = w;
    drawableHeight = h;
    // Present comes through here for each frame, so the world is told only when the size differs.
    if (world.ScreenWidth() != w || world.ScreenHeight() != h) world.SetScreenSize(w, h);
}

void SdlBackend::ApplySwapInterval(int vSyncCount) {
    if (vSyncCount == appliedVSync) return;
    // Noted before the outcome is known, so a refused interval is not tried again on each frame.
    appliedVSync = vSyncCount;
    int interval = vSyncCount > 0 ? vSyncCount : 0;
    bool accepted = SDL_GL_SetSwapInterval(interval) == 0;
    // A driver may refuse to wait for several refreshes, so a plain interval of 1 is tried next.
    // If that fails too, vsyncBlocks ends up false and NextFrameDelta sleeps instead.
    if (!accepted && interval > 1) accepted = SDL_GL_SetSwapInterval(1) == 0;
    // Offscreen accepts any interval without waiting for anything.
    vsyncBlocks = interval > 0 && accepted && !Headless(videoDriver.c_str());
}

bool SdlBackend::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the one test covers both kinds of
    // fullscreen.
    return window && (SDL_GetWindowFlags(AsWindow(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (!window) return;
    SDL_SetWindowFullscreen(AsWindow(window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlBackend::Resize(int width, int height) {
    if (window) SDL_SetWindowSize(AsWindow(window), std::max(1, width), std::max(1, height));
}

bool SdlBackend::PumpEvents(World& world) {
    if (!IsOpen()) return false;
    // A quit or close request only clears this flag; the queue is still drained, so the input sees
    // the remaining events.
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepGoing = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepGoing = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateDrawableSize(world);
                input->Handle(e, world.GetInput());  // focus and minimising
                break;
            case SDL_KEYDOWN:
                // Key repeats are left out, so holding F11 switches once. The key still reaches
                // the input afterwards.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!IsFullscreen());
                input->Handle(e, world.GetInput());
                break;
            default:
                input->Handle(e, world.GetInput());
                break;
        }
    }
    return keepGoing;
}

float SdlBackend::NextFrameDelta(World& world) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // A fixed step returns at once: no cap, no swap interval change and no clamp to MaxFrameTime.
    if (settings.FixedFrameTime > 0.f) {
        lastCounter = SDL_GetPerformanceCounter();
        return settings.FixedFrameTime;
    }
    ApplySwapInterval(world.VSyncCount());
    // With vsync the cap is the display's rate (per VSyncCount); the swap keeps
    // it where it blocks, and sleeping keeps it where it does not (Xvfb).
    int cap = world.VSyncCount() > 0 ? (vsyncBlocks ? 0 : std::max(1, refreshRate / world.VSyncCount()))
                                     : world.TargetFrameRate();
    uint64_t now = SDL_GetPerformanceCounter();
    // A cap of 0 or less means no waiting here, and the first frame has no earlier one to be
    // spaced from. On a 60 Hz display with a VSyncCount of 2 and a swap that does not block, the
    // cap is 30 and the budget a thirtieth of a second.
    if (cap > 0 && !firstFrame) {
        const uint64_t budget = static_cast<uint64_t>(frequency / cap);
        const uint64_t due = lastCounter + budget;
        // Sleep most of the wait, then spin the last millisecond for an even pace.
        while (now < due) {
            double left = static_cast<double>(due - now) / frequency;
            // SDL_Delay can oversleep, so a millisecond is held back: with 10.5 ms left it sleeps
            // 9, as the cast drops the fraction. At 2 ms or less the loop only spins.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    float delta =
        firstFrame ? 1.f / 60.f : static_cast<float>(static_cast<double>(now - lastCounter) / frequency);
    firstFrame = false;
    // Counting from the actual time rather than from due means a late frame is not made up for by
    // shorter ones after it.
    lastCounter = now;
    // After a long stall the game advances by MaxFrameTime at most, and the lower bound keeps the
    // step above zero. std::clamp requires MaxFrameTime to be no less than 1e-4.
    return std::clamp(delta, 1e-4f, settings.MaxFrameTime);
}

void SdlBackend::Present(World& world) {
    if (!IsOpen()) return;
    // Done even when drawing is switched off, so the world's screen size still follows the window.
    UpdateDrawableSize(world);
    if (!settings.DrawEveryFrame) return;
    renderer->Render(world, drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(AsWindow(window));
}

bool SdlBackend::SaveScreenshot(World& world, const std::string& path) {
    if (!IsOpen()) {
        error = "no window to take a screenshot of";
        return false;
    }
    UpdateDrawableSize(world);
    // Draws a frame of its own, so this works with DrawEveryFrame off as well, and reads it back
    // without swapping.
    renderer->Render(world, drawableWidth, drawableHeight);
    std::vector<uint8_t> rgb = Screenshot::ReadFramebuffer(drawableWidth, drawableHeight);
    std::string reason;
    if (!Screenshot::WritePng(path, drawableWidth, drawableHeight, rgb, reason)) {
        // Unlike Fail, this leaves the window open: a picture that cannot be written does not end
        // the game.
        error = "screenshot: " + reason;
        Log::Error("Window: " + error);
        return false;
    }
    return true;
}

const RenderStats& SdlBackend::Stats() const {
    // Static, so that the returned reference stays valid when there is no renderer to ask.
    static const RenderStats NONE;
    return renderer ? renderer->Stats() : NONE;
}

}  // namespace engine
