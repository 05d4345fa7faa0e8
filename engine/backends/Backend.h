#pragma once
// What runs a world's frames: the window backend (SDL2 + OpenGL ES 3 + SDL
// audio) or the headless one. Chosen once at start-up; game code never knows
// which one runs it.
namespace engine {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Feeds the platform's events into the world's input; false once the
    // player has asked to quit.
    virtual bool PumpEvents(World& world) = 0;
    // How long the coming frame lasts, in real seconds (sleeps as the frame cap needs).
    virtual float NextFrameDelta(World& world) = 0;
    // Draws and shows the frame (and plays what the mixer made).
    virtual void Present(World& world) = 0;
};

// Runs one frame: the platform's events, the world's tick, the picture. False
// (and nothing run) once the backend or the platform asks to quit. A browser
// calls this from its animation frame; RunFrames calls it in a loop.
bool RunFrame(World& world, Backend& backend);

// Runs frames until `frames` have run (negative: until the backend or the
// platform asks to quit). Returns the number of frames run.
long RunFrames(World& world, Backend& backend, long frames);

}  // namespace engine
