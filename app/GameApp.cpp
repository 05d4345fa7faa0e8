/*
 * Owns the world and the save store and passes requests for frames on to the engine's frame loop.
 * Boot comes before RunFrames, since it registers the scenes and loads the first one.
 */
#include "app/GameApp.h"

#include "content/GameContent.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/util/Log.h"

namespace velmora {

GameApp::GameApp(GameAppSettings settings, std::unique_ptr<engine::KeyValueStore> store)
    : settings(settings),
      store(std::move(store)),
      world(std::make_unique<engine::World>(
          engine::WorldSettings{settings.Seed, settings.ScreenWidth, settings.ScreenHeight})) {}

// Members are destroyed in reverse order of declaration, which gives the same result; the explicit
// reset keeps the order even if they are moved.
GameApp::~GameApp() {
    // Scenes (and their services, which hold the store) go before the store.
    world.reset();
}

bool GameApp::Boot() {
    GameplaySceneSettings gameplay;
    gameplay.DevelopmentKeys = settings.DevelopmentKeys;
    GameContent::Register(*world, *store, gameplay);
    if (!world->GetScenes().LoadSceneImmediate(GameContent::GAMEPLAY_SCENE)) {
        engine::Log::Error("The gameplay scene could not be loaded");
        return false;
    }
    return true;
}

long GameApp::RunFrames(long frames) {
    // The backend lasts for one call only; the world carries on, so a run may be split into
    // several calls.
    engine::HeadlessBackend backend(settings.FrameTime);
    return RunFrames(backend, frames);
}

long GameApp::RunFrames(engine::Backend& backend, long frames) {
    return engine::RunFrames(*world, backend, frames);
}

}  // namespace velmora
