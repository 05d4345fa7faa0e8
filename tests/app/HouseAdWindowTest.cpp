// The house video ad in the window under a private Xvfb: the overlay darkens the
// whole game, its panel sits in the middle, and the game shows again once it ends.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/HouseVideoAdNetwork.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "flow/GameController.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

class HouseAdWindowTest : public GameWindowFixture {
protected:
    static float DarkShare(const Picture& picture, glm::ivec2 centre, int half) {
        return Share(picture, centre, half,
                     [](glm::vec3 c) { return c.r < 0.12f && c.g < 0.12f && c.b < 0.12f; });
    }
};

TEST_F(HouseAdWindowTest, TheAdCoversTheGameWithItsPanelUntilItEnds) {
    app->RunFrames(*backend, 200);
    GameController& controller = Controller();
    ASSERT_TRUE(controller.AdController);
    ASSERT_TRUE(controller.AdController->HasRewardedVideoToShow(true)) << "ready since start-up";
    const glm::ivec2 side{120, 360};  // left of the panel, over the game's scenery
    Picture before = Shot("house-ad-before");
    ASSERT_LT(DarkShare(before, side, 20), 0.5f) << "the menu's scene is not dark there";

    controller.AdController->ShowRewardedVideo();
    app->RunFrames(*backend, 30);
    engine::GameObject* overlay = app->World().Find("HouseAd");
    ASSERT_NE(overlay, nullptr);
    Picture during = Shot("house-ad-during");
    EXPECT_GT(DarkShare(during, side, 20), 0.9f) << "the backdrop covers the game";
    // The violet panel in the middle, between the pitch and the countdown.
    auto* panel = overlay->FindInDescendants("Panel")->GetComponent<engine::Image>();
    glm::ivec2 middle(panel->GetRect()->ScreenRect().Center());
    middle.y -= 100;
    EXPECT_GT(Share(during, middle, 8, [](glm::vec3 c) { return c.b > c.g + 0.08f && c.r > c.g; }), 0.8f);

    app->RunFrames(*backend, static_cast<long>(HouseVideoAdNetwork::AD_SECONDS * 60.f));
    EXPECT_EQ(app->World().Find("HouseAd"), nullptr);
    Picture after = Shot("house-ad-after");
    EXPECT_LT(DarkShare(after, side, 20), 0.5f) << "the game shows again";
}

}  // namespace
}  // namespace velmora
