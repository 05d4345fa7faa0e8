#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context (a desktop
// 3.3 core context where ES is not offered), the player's mouse, touches, keys
// and gyroscope fed into the world's input, the world drawn each frame, and the
// world's frame cap kept. This header is free of SDL and GL; the program uses it
// like any other backend:
//
//   engine::SdlBackend window;                     // 1280x720, resizable
//   if (!window.Open(world)) { print(window.Error()); return 1; }
//   engine::RunFrames(world, window, -1);          // until the window closes
//   window.SaveScreenshot(world, "shot.png");      // the current frame as a PNG
//
// Drawing order: cameras by Depth, each followed by the canvases drawn with it
// ("screen space - camera"), then the overlay canvases over everything;
// world-space canvases draw inside the cameras that see them (see Canvas.h).
//
// F11 toggles fullscreen. Opening fails with a clear message (never a crash)
// when there is no display or no usable GL. SDL's "offscreen" video driver,
// which needs no display at all, is used only when asked for (VideoDriver or
// SDL_VIDEODRIVER=offscreen).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/GlCallCounts.h"

namespace engine {

class SpriteRegistry;
class GlRenderer;
class SdlInput;

// How the world is lit beyond its own lights, and how closely drawing is checked.
struct RenderSettings {
    glm::vec3 SkyAmbient{0.34f, 0.37f, 0.44f};     // light from above on surfaces facing up
    glm::vec3 GroundAmbient{0.17f, 0.16f, 0.15f};  // bounced light on surfaces facing down
    float RippleRadius = 2.5f;                     // how far a shield ripple spreads, world units
    // Asks GL for its errors after every frame (RenderStats::GlErrors). Each ask
    // waits for the GPU (in a browser, for its GPU process), so only debug
    // builds and tests do it.
#ifdef NDEBUG
    bool CheckErrors = false;
#else
    bool CheckErrors = true;
#endif
};

// What the last frame took.
struct RenderStats {
    int DrawCalls = 0;
    int MeshesDrawn = 0;
    int MeshesCulled = 0;
    int Particles = 0;
    int UIQuads = 0;
    int UIDrawCalls = 0;
    int GlErrors = 0;  // errors GL reported while drawing it (with RenderSettings::CheckErrors)
    GlCallCounts Gl;   // the GL calls it took
};

struct SdlBackendSettings {
    std::string Title = "Velmora";
    int Width = 1280;  // window size in screen coordinates
    int Height = 720;
    bool Fullscreen = false;
    bool Resizable = true;
    int Multisample = 4;  // samples per pixel; falls back to none when refused
    // Skips OpenGL ES and asks for the desktop 3.3 core context straight away
    // (the fallback for drivers without ES; also how tests reach that path).
    bool DesktopGl = false;
    // SDL video driver ("x11", "wayland", "offscreen"); empty: SDL's choice.
    std::string VideoDriver;
    std::string FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string BoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Where sprites come from; null: SpriteRegistry::Default().
    const SpriteRegistry* Sprites = nullptr;
    // > 0: every frame lasts exactly this long and nothing sleeps (screenshots,
    // benchmarks); 0: real time, capped as the world asks.
    float FixedFrameTime = 0.f;
    // A longer stall between two frames counts as this long: past it the game
    // slows down instead of jumping ahead (a test page on a slow machine lowers it).
    float MaxFrameTime = 0.25f;
    // False: a frame is drawn only when a screenshot is taken; the others run the
    // world and show nothing new (tests and tours that fast-forward through a
    // stage pay only for the pictures they look at).
    bool DrawEveryFrame = true;
    RenderSettings Render;
};

class SdlBackend : public Backend {
public:
    static constexpr float MAX_FRAME_DELTA = 0.25f;  // the default MaxFrameTime

    explicit SdlBackend(SdlBackendSettings settings = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and the GL context and sets the world's screen size.
    // False with Error() set when there is no display or no usable GL.
    bool Open(World& world);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    const std::string& Error() const { return error; }
    const SdlBackendSettings& Settings() const { return settings; }
    // The window's input mapping (the page feeds its own touches through it).
    SdlInput& Input() { return *input; }

    bool PumpEvents(World& world) override;
    float NextFrameDelta(World& world) override;
    void Present(World& world) override;

    // Draws the world as it stands and writes the picture to `path` as a PNG
    // (read back before any swap). False, with Error() set, on failure.
    bool SaveScreenshot(World& world, const std::string& path);

    // The context in use, e.g. "OpenGL ES 3.2 Mesa 22.3.6", and whether it is ES.
    const std::string& GlVersion() const { return glVersion; }
    bool IsGles() const { return gles; }
    const std::string& VideoDriver() const { return videoDriver; }
    // Drawable size in pixels.
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    const RenderStats& Stats() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    // Resizes the window (in screen coordinates), as dragging its border does;
    // the world hears of the new size at the next frame.
    void Resize(int width, int height);
    // A touch the system took back (SDL has no such event; the page's touchcancel
    // comes this way with SDL's finger id): it presses nothing. False when that
    // finger is not down.
    bool CancelFinger(World& world, int64_t sdlFingerId);

private:
    bool StartVideo(const char* driver);
    bool CreateWindowAndContext(std::string& reason);
    void UpdateDrawableSize(World& world);
    void ApplySwapInterval(int vSyncCount);
    void Fail(std::string message);

    SdlBackendSettings settings;
    std::string error;
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SdlInput> input;
    std::string glVersion;
    std::string videoDriver;
    bool gles = false;
    bool videoStarted = false;
    int drawableWidth = 0, drawableHeight = 0;
    int appliedVSync = -1;
    bool vsyncBlocks = false;  // the swap waits for the display: no need to sleep
    int refreshRate = 60;
    uint64_t lastCounter = 0;
    bool firstFrame = true;
};

}  // namespace engine
