#pragma once
// The real game booted headless from an in-memory profile: the program's wiring
// (GameApp) with a store the test fills first, and short ways to reach the
// parts a player would look at.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/GameScenes.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/util/Log.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/UIHolder.h"

namespace velmora::testing {

constexpr float FRAME = 1.f / 60.f;
constexpr int LOADING_JOBS = 72;

class BootScenario {
public:
    explicit BootScenario(const std::function<void(engine::KeyValueStore&)>& prepare = {},
                          GameAppSettings settings = {}) {
        auto store = std::make_unique<engine::MemoryStore>();
        if (prepare) prepare(*store);
        app = std::make_unique<GameApp>(settings, std::move(store));
        booted = app->Boot();
    }
    // The same over a store of the test's own (the save file, to boot again over it).
    BootScenario(GameAppSettings settings, std::unique_ptr<engine::KeyValueStore> store) {
        app = std::make_unique<GameApp>(settings, std::move(store));
        booted = app->Boot();
    }

    // The same on a device of the test's own (set before the boot, as the programs do).
    explicit BootScenario(std::unique_ptr<engine::Platform> platform) {
        app = std::make_unique<GameApp>(GameAppSettings{}, std::make_unique<engine::MemoryStore>());
        app->World().SetPlatform(std::move(platform));
        booted = app->Boot();
    }

    engine::World& World() { return app->World(); }
    engine::KeyValueStore& Store() { return app->Store(); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            World().Tick(FRAME);
    }

    // A service of the gameplay scene's container.
    template <class T>
    T& Service() {
        return World()
            .GetScenes()
            .GetSceneByName(GameScenes::GAMEPLAY_SCENE)
            ->GetContainer()
            ->template Resolve<T>();
    }

    GameController* Controller() {
        engine::GameObject* object = World().Find("GameController");
        return object ? object->GetComponent<GameController>() : nullptr;
    }
    UIHolder* UI() {
        GameController* controller = Controller();
        return controller ? controller->UI.Get() : nullptr;
    }
    bool MenuShown() {
        UIHolder* ui = UI();
        return ui && ui->MainMenu && ui->MainMenu->ActiveInHierarchy();
    }
    LoadingScreenScript* Loading() {
        UIHolder* ui = UI();
        return ui ? ui->LoadingScreen.Get() : nullptr;
    }
    // Runs frames until the main menu shows (at most `limit`); the frames run.
    int RunToMenu(int limit = 200) {
        int frames = 0;
        while (!MenuShown() && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }

    bool booted = false;
    std::unique_ptr<GameApp> app;
};

}  // namespace velmora::testing
