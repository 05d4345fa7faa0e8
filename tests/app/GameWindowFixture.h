#pragma once
// The real game in the window under a private Xvfb, for tests that look at its
// pictures: boots the game with fixed frames and no multisampling, takes
// screenshots (VELMORA_TEST_SHOTS=dir keeps a copy of each) and measures boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"

namespace velmora {

class GameWindowFixture : public windowtest::XvfbTest {
protected:
    using Picture = windowtest::Picture;

    void SetUp() override {
        XvfbTest::SetUp();
        if (HasFatalFailure()) return;
        app = std::make_unique<GameApp>(GameAppSettings{.Seed = 3}, std::make_unique<engine::MemoryStore>());
        engine::SdlBackendSettings settings;
        settings.FixedFrameTime = app->Settings().FrameTime;
        settings.Multisample = 0;
        settings.DrawEveryFrame = false;     // only the shots are looked at
        settings.Render.CheckErrors = true;  // every shot checks that GL saw no fault
        backend = std::make_unique<engine::SdlBackend>(settings);
        ASSERT_TRUE(backend->Open(app->World())) << backend->Error();
        ASSERT_TRUE(app->Boot());
    }

    // The last frame drawn; `name` names the kept copy.
    Picture Shot(const std::string& name) {
        windowtest::TempPng png;
        EXPECT_TRUE(backend->SaveScreenshot(app->World(), png.Path)) << backend->Error();
        if (const char* dir = std::getenv("VELMORA_TEST_SHOTS"))
            backend->SaveScreenshot(app->World(), std::string(dir) + "/" + name + ".png");
        EXPECT_EQ(backend->Stats().GlErrors, 0);
        return Picture::Load(png.Path);
    }

    GameController& Controller() {
        return *app->World().Find("GameController")->GetComponent<GameController>();
    }

    // Share of the pixels in a box around `centre` that pass `test`.
    template <class Test>
    static float Share(const Picture& picture, glm::ivec2 centre, int half, Test test) {
        int n = picture.Count(centre.x - half, centre.y - half, centre.x + half, centre.y + half, test);
        return static_cast<float>(n) / static_cast<float>(4 * half * half);
    }

    static glm::ivec2 Centre(const engine::Graphic& graphic) {
        return glm::ivec2(graphic.GetRect()->ScreenRect().Center());
    }

    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::SdlBackend> backend;
};

}  // namespace velmora
