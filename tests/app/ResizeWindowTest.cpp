// The window resized under the running game, as a desktop window is dragged
// or a phone turned: the view is fitted again at once, and the picture keeps
// the crystal at the size a window opened at that shape shows it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "crystal/CrystalController.h"
#include "engine/render/Camera.h"
#include "flow/UIHolder.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

class ResizeWindowTest : public GameWindowFixture {
protected:
    void RunToMenu() {
        for (int i = 0;
             i < 300 && !(Controller().UI->MainMenu && Controller().UI->MainMenu->ActiveInHierarchy()); ++i)
            app->RunFrames(*backend, 1);
        ASSERT_TRUE(Controller().UI->MainMenu->ActiveInHierarchy());
    }
    // The crystal's height on the screen: its top and bottom through the main camera.
    float CrystalHeight() {
        GameController& flow = Controller();
        engine::Camera& camera = *flow.MainCamera;
        glm::vec3 base = flow.Crystal->GetTransform().Position();
        glm::vec3 top = camera.WorldToScreenPoint(base + glm::vec3(0.f, 4.f, 0.f));
        glm::vec3 bottom = camera.WorldToScreenPoint(base);
        return (top.y - bottom.y) / static_cast<float>(app->World().ScreenHeight());
    }
};

TEST_F(ResizeWindowTest, AResizedWindowIsFittedAgainAsOneOpenedAtItsShape) {
    RunToMenu();
    const float wide = CrystalHeight();
    for (auto [width, height] : {std::pair{390, 844}, std::pair{844, 390}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        backend->Resize(width, height);
        app->RunFrames(*backend, 3);
        ASSERT_EQ(app->World().ScreenWidth(), width);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        EXPECT_FLOAT_EQ(Controller().MainCamera->FieldOfView, GameController::MainCameraFieldOfView(aspect));
        EXPECT_FLOAT_EQ(Controller().UI3DCamera->FieldOfView, GameController::UI3DCameraFieldOfView(aspect));
        Picture picture = Shot("resized " + std::to_string(width) + "x" + std::to_string(height));
        EXPECT_EQ(picture.Width, width);
        EXPECT_EQ(picture.Height, height);
    }
    EXPECT_NEAR(CrystalHeight(), wide, 1e-3f) << "back at the shape it opened with, the crystal is as large";
}

}  // namespace
}  // namespace velmora
