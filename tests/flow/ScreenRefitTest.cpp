// A screen that changes shape while the game runs (a phone turned, a window
// resized): the view is fitted again at once, in the menu, in a stage and on
// the summary after it, as if the game had booted at the new shape.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

constexpr int PHONE_LONG = 844, PHONE_SHORT = 390;

// What the fit decides: both fields of view, and where the coin, mana and
// chest anchors hang under the main camera.
struct Fit {
    float Main = 0.f, OverUI = 0.f;
    glm::vec3 Coin{0.f}, Mana{0.f}, Chest[3]{};
};

Fit FitOf(BootScenario& game) {
    GameController& flow = *game.Controller();
    Fit fit;
    fit.Main = flow.MainCamera->FieldOfView;
    fit.OverUI = flow.UI3DCamera->FieldOfView;
    fit.Coin = flow.CameraCoinHolder->GetTransform().LocalPosition();
    fit.Mana = flow.CameraManaHolder->GetTransform().LocalPosition();
    for (int i = 0; i < 3; ++i)
        fit.Chest[i] = flow.CameraChestHolders[static_cast<size_t>(i)]->GetTransform().LocalPosition();
    return fit;
}

Fit BootedAt(int width, int height) {
    BootScenario game({}, GameAppSettings{.ScreenWidth = width, .ScreenHeight = height});
    game.RunToMenu();
    return FitOf(game);
}

void ExpectSameFit(const Fit& actual, const Fit& booted, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(actual.Main, booted.Main);
    EXPECT_FLOAT_EQ(actual.OverUI, booted.OverUI);
    EXPECT_LT(glm::distance(actual.Coin, booted.Coin), 1e-3f);
    EXPECT_LT(glm::distance(actual.Mana, booted.Mana), 1e-3f);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(glm::distance(actual.Chest[i], booted.Chest[i]), 1e-3f) << "chest anchor " << i;
}

TEST(ScreenRefit, TurningThePhoneFitsTheViewAsABootAtTheNewShapeWould) {
    const Fit landscape = BootedAt(PHONE_LONG, PHONE_SHORT);
    const Fit upright = BootedAt(PHONE_SHORT, PHONE_LONG);
    ASSERT_NE(landscape.Main, upright.Main);

    // Opened upright; the backend reports each turn as the window reports a resize.
    OutcomeScenario game({}, GameAppSettings{.ScreenWidth = PHONE_SHORT, .ScreenHeight = PHONE_LONG});
    engine::HeadlessBackend screen;
    auto turn = [&](int width, int height) {
        screen.Resize(width, height);
        game.app->RunFrames(screen, 1);
        ASSERT_EQ(game.World().ScreenWidth(), width);
    };
    game.RunToIdleMenu();
    ExpectSameFit(FitOf(game), upright, "booted upright");
    turn(PHONE_LONG, PHONE_SHORT);
    ExpectSameFit(FitOf(game), landscape, "turned in the menu");

    game.StartStage();
    ExpectSameFit(FitOf(game), landscape, "the stage starts as the menu was left");
    turn(PHONE_SHORT, PHONE_LONG);
    ExpectSameFit(FitOf(game), upright, "turned upright in the stage");
    turn(PHONE_LONG, PHONE_SHORT);
    ExpectSameFit(FitOf(game), landscape, "turned back in the stage");

    game.WinStage();
    ASSERT_TRUE(game.RunToSummary());
    turn(PHONE_SHORT, PHONE_LONG);
    ExpectSameFit(FitOf(game), upright, "turned on the summary");
    turn(1280, 720);
    ExpectSameFit(FitOf(game), BootedAt(1280, 720), "a desktop window resized on the summary");
}

}  // namespace
}  // namespace velmora::testing
