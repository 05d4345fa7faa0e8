/*
 * Builds the game in the order its parts depend on each other, then hands the frame function to
 * the host's loop. Open must succeed before Run or Frame, because both the world and the backend
 * are used without a check.
 */
#include "app/GameStart.h"

#include "content/audio/SoundLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/Backend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"

namespace velmora {

GameStart::GameStart(StartOptions options, StartHost& host)
    : options(options), host(host), framesLeft(options.Frames) {}

GameStart::~GameStart() {
    // The window (and its GL context) closes before the world whose meshes it drew.
    backend.reset();
    app.reset();
}

bool GameStart::Open() {
    app = std::make_unique<GameApp>(
        GameAppSettings{.Seed = options.Seed, .DevelopmentKeys = options.DevelopmentKeys}, host.OpenStore());
    engine::SdlBackendSettings settings;
    if (options.FixedFrames) settings.FixedFrameTime = app->Settings().FrameTime;
    // The option can only lower the cap: 0 keeps the backend's own, and so does a value above it.
    if (options.MaxFrameTime > 0.f && options.MaxFrameTime < settings.MaxFrameTime)
        settings.MaxFrameTime = options.MaxFrameTime;
    std::string error;
    backend = host.OpenBackend(app->World(), settings, error);
    if (!backend) {
        host.CannotOpen(error);
        host.Tell("failed");
        return false;
    }
    // Platform and speakers are in place before Boot loads the scene, so its first code already
    // finds them.
    app->World().SetPlatform(host.MakePlatform());
    app->World().GetAudio().SetDevice(host.OpenAudio());
    SoundLibrary::Shared().PrepareAll();
    if (!app->Boot()) {
        host.Tell("failed");
        return false;
    }
    booted = true;
    return true;
}

bool GameStart::Frame() {
    if (framesLeft == 0 || !engine::RunFrame(app->World(), *backend)) return false;
    // A negative count never runs down. From 2, the first call leaves 1 and returns true; the
    // second leaves 0, tells the host and returns false.
    if (framesLeft < 0 || --framesLeft > 0) return true;
    host.Tell("stopped");
    return false;
}

void GameStart::Run(std::function<bool()> frame) {
    host.Tell("running");
    // The default function holds this object's address, so the object must live as long as the
    // host calls it, even after Run has returned.
    host.Drive(frame ? std::move(frame) : std::function<bool()>([this] { return Frame(); }));
}

}  // namespace velmora
