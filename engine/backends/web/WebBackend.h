#pragma once
// The browser backend: the window backend's SDL2 + WebGL 2 canvas, input and
// drawing, run from the browser's animation frames instead of a blocking loop.
// On top of the window it listens to the page: a hidden tab (or a page being
// left) tells the game it lost the player's attention and silences the sound
// until it is back; a phone held upright (the page shows its turn prompt over
// the game) loses the player's attention too, so a stage pauses behind the
// prompt; the device's motion sensor is the gyroscope where the browser
// delivers it.
//
//   engine::WebBackend page;
//   if (!page.Open(world)) { log(page.Error()); return 1; }
//   page.Run(world);          // returns at once; frames follow from the browser
//
// Frames keep the window's rules: the frame time is the time between two
// animation frames, capped at the settings' MaxFrameTime, and the world's
// frame-rate cap skips animation frames that come too soon. Everything the
// backend asks of the browser goes through its Page (Page.h), so these rules
// are tested natively against a fake page.
#include <functional>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/backends/PageAttention.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/web/Page.h"

namespace engine {

class WebBackend : public Backend {
public:
    // `page` outlives the backend.
    explicit WebBackend(Page& page, SdlBackendSettings settings = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Opens the canvas's GL context and starts listening to the page.
    bool Open(World& world);
    // Listens to the page for `world` (Open does it once the canvas is open);
    // a page already hidden loses the player's attention at once.
    void Listen(World& world);
    const std::string& Error() const { return window.Error(); }
    SdlBackend& Window() { return window; }

    // Hands the world to the browser's animation frames and returns. With
    // `frame`, each animation frame calls it instead of RunFrame (the benchmark
    // runs and times its own frames); when it returns false the loop stops.
    void Run(World& world, std::function<bool()> frame = {});

    bool PumpEvents(World& world) override;
    float NextFrameDelta(World& world) override;
    void Present(World& world) override;

    // What the page tells the backend (called from its listeners; tests too).
    void OnPageVisible(World& world, bool visible);
    // The page's orientation: upright when it is as tall as it is wide or taller
    // (the same test as the page's turn prompt).
    void OnPageUpright(World& world, bool upright);
    // A touch on the canvas: phase 0 start, 1 move, 2 end, 3 cancel; the
    // browser's identifier; the position as fractions of the canvas from its top left.
    void OnPageTouch(World& world, int phase, int identifier, float x, float y);
    // Rotation rate in degrees per second about the device's own axes, as the
    // browser's motion event gives it, and the screen's orientation angle.
    void OnDeviceRotation(World& world, double alpha, double beta, double gamma, int screenAngle);

    // Whether an animation frame at `nowMs` runs, given the last one that ran and the cap.
    static bool FrameDue(double nowMs, double lastMs, int targetFrameRate);

    // One animation frame: runs the game's frame unless it comes too soon for
    // the world's frame cap; stops the loop once the frame returns false.
    void AnimationFrame();

private:
    Page& page;
    SdlBackend window;
    World* world = nullptr;
    std::function<bool()> customFrame;
    double lastFrameMs = -1.0;
    bool listening = false;
    bool running = false;
    PageAttention attention;
};

}  // namespace engine
