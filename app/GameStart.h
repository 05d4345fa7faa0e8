#pragma once
// How the game starts in a window or a browser page, written once: the save,
// the game, the window backend with its frame rules, the platform's services,
// the speakers, the sounds, the boot, then the frames. What differs between
// the desktop and the browser (which store, which backend, which platform, how
// the main loop is driven, where a failure is told) comes through StartHost;
// what the player asked (the command line, the page's address) through StartOptions.
//
//   WindowHost host(directory);                 // the desktop's (app/Program.cpp)
//   velmora::GameStart start({.Seed = 7}, host);
//   if (!start.Open()) return 1;
//   start.Run();                                // the desktop returns when the window closes;
//                                               // a page returns at once, frames follow
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace engine {
class AudioDevice;
class Backend;
class KeyValueStore;
class Platform;
class World;
}  // namespace engine

namespace velmora {

// What the player asked for, from the command line or the page's address.
struct StartOptions {
    uint64_t Seed = 1;
    bool DevelopmentKeys = false;
    // >= 0: run this many frames, then stop (the last picture stays shown).
    long Frames = -1;
    // Every frame lasts the game's frame time, so the pictures are the same on every run.
    bool FixedFrames = false;
    // > 0: a frame counts at most this many seconds of game time, when that is
    // below the backend's own cap (a page on a slow machine slows the game down).
    float MaxFrameTime = 0.f;
};

// The parts of the start that differ between the desktop and the browser.
class StartHost {
public:
    virtual ~StartHost() = default;
    // The save: the SQLite file on the desktop, the browser's stores in a page.
    virtual std::unique_ptr<engine::KeyValueStore> OpenStore() = 0;
    // Opens the window (or the page's canvas) for `world`; null with `error` set when it cannot.
    virtual std::unique_ptr<engine::Backend> OpenBackend(engine::World& world,
                                                         engine::SdlBackendSettings settings,
                                                         std::string& error) = 0;
    virtual std::unique_ptr<engine::Platform> MakePlatform() = 0;
    // The speakers; null when there are none (the game plays silent).
    virtual std::unique_ptr<engine::AudioDevice> OpenAudio() = 0;
    // Calls `frame` until it returns false: the desktop loops here, a page
    // hands it to the browser's animation frames and returns at once.
    virtual void Drive(std::function<bool()> frame) = 0;
    // The backend could not open: `error` says why.
    virtual void CannotOpen(const std::string& error) = 0;
    // A moment of the start the page's script waits for ("running", "stopped", "failed").
    virtual void Tell(std::string_view moment) {}
};

class GameStart {
public:
    GameStart(StartOptions options, StartHost& host);
    ~GameStart();
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // Opens the save, makes the game, opens the backend, its platform and
    // speakers, prepares the sounds and boots. False (the host told) when the
    // backend cannot open or the game cannot boot.
    bool Open();
    // One frame of the game; false once the frames asked for have run or the
    // backend or the platform asks to quit.
    bool Frame();
    // Drives the frames through the host: Frame, or `frame` in its place (the
    // page's benchmark times its own), until it returns false.
    void Run(std::function<bool()> frame = {});

    // Whether Open got as far as a booted game.
    bool Booted() const { return booted; }
    GameApp& App() { return *app; }
    engine::Backend& Backend() { return *backend; }

private:
    StartOptions options;
    StartHost& host;
    long framesLeft = -1;
    bool booted = false;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::Backend> backend;  // goes before the game it draws
};

}  // namespace velmora
