#pragma once
// The real game in a window of a chosen size under a private Xvfb, with short
// ways to the screens a player meets: the menu, a stage under way, the won
// stage's summary. Pictures as in GameWindowFixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "core/GameScenes.h"
#include "core/Hider.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/input/InputState.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"

namespace velmora {

class ScreenWindowFixture : public ::testing::Test {
protected:
    using Picture = windowtest::Picture;

    static void SetUpTestSuite() {
        if (windowtest::Xvfb::Installed()) server = std::make_unique<windowtest::Xvfb>();
    }
    static void TearDownTestSuite() { server.reset(); }

    // Boots the game in a window `width` x `height`, with `prepare` run on the
    // empty save first.
    void Open(int width, int height, const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        ASSERT_TRUE(server) << "Xvfb is not installed: the window tests need it (apt-get install xvfb)";
        ASSERT_TRUE(server->Running()) << "Xvfb did not start";
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        auto store = std::make_unique<engine::MemoryStore>();
        if (prepare) prepare(*store);
        app = std::make_unique<GameApp>(GameAppSettings{.Seed = 3}, std::move(store));
        engine::SdlBackendSettings settings;
        settings.FixedFrameTime = app->Settings().FrameTime;
        settings.Multisample = 0;
        settings.DrawEveryFrame = false;  // only the shots are looked at
        settings.Width = width;
        settings.Height = height;
        backend = std::make_unique<engine::SdlBackend>(settings);
        ASSERT_TRUE(backend->Open(app->World())) << backend->Error();
        ASSERT_TRUE(app->Boot());
        size = std::to_string(width) + "x" + std::to_string(height);
    }

    void Frames(int n) { app->RunFrames(*backend, n); }
    // Frames until `done` holds, at most `limit`.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }

    GameController& Controller() {
        return *app->World().Find("GameController")->GetComponent<GameController>();
    }
    UIHolder& UI() { return *Controller().UI; }
    template <class T>
    T& Service() {
        return app->World()
            .GetScenes()
            .GetSceneByName(GameScenes::GAMEPLAY_SCENE)
            ->GetContainer()
            ->Resolve<T>();
    }

    // The last frame drawn; kept as VELMORA_TEST_SHOTS/name-WxH.png when asked.
    Picture Shot(const std::string& name) {
        windowtest::TempPng png;
        EXPECT_TRUE(backend->SaveScreenshot(app->World(), png.Path)) << backend->Error();
        if (const char* dir = std::getenv("VELMORA_TEST_SHOTS"))
            backend->SaveScreenshot(app->World(), std::string(dir) + "/" + name + "-" + size + ".png");
        EXPECT_EQ(backend->Stats().GlErrors, 0);
        return Picture::Load(png.Path);
    }

    // A left click, or a finger's tap, at `at`, and the frames it takes.
    void Click(glm::vec2 at) {
        app->World().GetInput().InjectClick(at);
        Frames(3);
    }
    void Tap(glm::vec2 at) {
        app->World().GetInput().InjectTouch(5, engine::TouchPhase::Began, at);
        Frames(1);
        app->World().GetInput().InjectTouch(5, engine::TouchPhase::Ended, at);
        Frames(3);
    }
    static glm::vec2 CentreOf(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    void RunToMenu() {
        ASSERT_TRUE(RunUntil([this] { return UI().MainMenu && UI().MainMenu->ActiveInHierarchy(); }, 400));
        Frames(70);  // the panels' slide-in
    }

    // From the menu to the stage's first wave, through the title card's Ready.
    void StartStage() {
        Controller().StartGame();
        StageStartAnimationScript& card = *UI().StageStartAnimation;
        ASSERT_TRUE(RunUntil([&card] { return !card.PrimarySequence.IsActive(); }, 600));
        engine::Button* ready = card.ReadyButton->GetGameObject().GetComponentInChildren<engine::Button>();
        ASSERT_NE(ready, nullptr);
        Click(CentreOf(ready->GetGameObject()));
        EnemyManager& waves = *Controller().EnemyManager;
        ASSERT_TRUE(RunUntil([&waves] { return waves.StageRunning(); }, 400));
    }

    // Kills whatever comes until the stage is won, then waits for the summary.
    void WinStageToSummary() {
        EnemyManager& waves = *Controller().EnemyManager;
        for (int i = 0; i < 60 * 240 && !Controller().AwaitingRestart; ++i) {
            for (auto* root :
                 {&waves.runnersRoot, &waves.shootersRoot, &waves.bossesRoot, &waves.conquerorsRoot})
                if (*root)
                    for (Enemy* enemy : (*root)->GetComponentsInChildren<Enemy>())
                        if (!enemy->Dead) enemy->TakeDamage(1e7f, 0.f, enemy->GetTransform().Position());
            Frames(1);
        }
        ASSERT_TRUE(Controller().AwaitingRestart) << "the stage should be won by now";
        GameOverSummaryScript& summary = *UI().GameOverSummaryScript;
        ASSERT_TRUE(RunUntil(
            [&summary] {
                return summary.GetGameObject().ActiveInHierarchy() && !summary.IsShowing() &&
                       summary.ClaimButton->GetTransform().LocalScale().x > 0.99f;
            },
            60 * 30));
    }

    static inline std::unique_ptr<windowtest::Xvfb> server;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::SdlBackend> backend;
    std::string size;
};

}  // namespace velmora
