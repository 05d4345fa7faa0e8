// The house video ad in the window under a private Xvfb: the overlay darkens the
// whole game, its panel sits in the middle, and the game shows again once it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/AdsController.h"
#include "ads/HouseVideoAdNetwork.h"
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
namespace {

using windowtest::Picture;

class HouseAdWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (windowtest::Xvfb::Installed()) server = std::make_unique<windowtest::Xvfb>();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!server) GTEST_SKIP() << "Xvfb is not installed: the window tests need it (apt-get install xvfb)";
        ASSERT_TRUE(server->Running()) << "Xvfb did not start";
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        app = std::make_unique<GameApp>(GameAppSettings{.Seed = 3}, std::make_unique<engine::MemoryStore>());
        engine::SdlBackendSettings settings;
        settings.FixedFrameTime = app->Settings().FrameTime;
        settings.Multisample = 0;
        backend = std::make_unique<engine::SdlBackend>(settings);
        ASSERT_TRUE(backend->Open(app->World())) << backend->Error();
        ASSERT_TRUE(app->Boot());
    }

    Picture Shot(const char* name) {
        windowtest::TempPng png;
        EXPECT_TRUE(backend->SaveScreenshot(app->World(), png.Path)) << backend->Error();
        if (const char* dir = std::getenv("VELMORA_TEST_SHOTS"))
            backend->SaveScreenshot(app->World(), std::string(dir) + "/house-ad-" + name + ".png");
        EXPECT_EQ(backend->Stats().GlErrors, 0);
        return Picture::Load(png.Path);
    }

    template <class Test>
    static float Share(const Picture& picture, glm::ivec2 centre, int half, Test test) {
        int n = picture.Count(centre.x - half, centre.y - half, centre.x + half, centre.y + half, test);
        return static_cast<float>(n) / static_cast<float>(4 * half * half);
    }
    static float DarkShare(const Picture& picture, glm::ivec2 centre, int half) {
        return Share(picture, centre, half,
                     [](glm::vec3 c) { return c.r < 0.12f && c.g < 0.12f && c.b < 0.12f; });
    }

    static inline std::unique_ptr<windowtest::Xvfb> server;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::SdlBackend> backend;
};

TEST_F(HouseAdWindowTest, TheAdCoversTheGameWithItsPanelUntilItEnds) {
    app->RunFrames(*backend, 200);
    GameController& controller = *app->World().Find("GameController")->GetComponent<GameController>();
    ASSERT_TRUE(controller.AdController);
    ASSERT_TRUE(controller.AdController->HasRewardedVideoToShow(true)) << "ready since start-up";
    const glm::ivec2 side{120, 360};  // left of the panel, over the game's scenery
    Picture before = Shot("before");
    ASSERT_LT(DarkShare(before, side, 20), 0.5f) << "the menu's scene is not dark there";

    controller.AdController->ShowRewardedVideo();
    app->RunFrames(*backend, 30);
    engine::GameObject* overlay = app->World().Find("HouseAd");
    ASSERT_NE(overlay, nullptr);
    Picture during = Shot("during");
    EXPECT_GT(DarkShare(during, side, 20), 0.9f) << "the backdrop covers the game";
    // The violet panel in the middle, between the pitch and the countdown.
    auto* panel = overlay->FindInDescendants("Panel")->GetComponent<engine::Image>();
    glm::ivec2 middle(panel->GetRect()->ScreenRect().Center());
    middle.y -= 100;
    EXPECT_GT(Share(during, middle, 8, [](glm::vec3 c) { return c.b > c.g + 0.08f && c.r > c.g; }), 0.8f);

    app->RunFrames(*backend, static_cast<long>(HouseVideoAdNetwork::AD_SECONDS * 60.f));
    EXPECT_EQ(app->World().Find("HouseAd"), nullptr);
    Picture after = Shot("after");
    EXPECT_LT(DarkShare(after, side, 20), 0.5f) << "the game shows again";
}

}  // namespace
}  // namespace velmora
