// The enemy tower in the real game's window under a private Xvfb: the tower is
// drawn where it stands while it is empty, after a conqueror has taken it and
// after it has been restored. Where a look is drawn is found by drawing the
// same moment with it switched off.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "enemies/EnemyTower.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "flow/UIHolder.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

class TowerWindowTest : public GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        std::ostringstream out, err;
        Autoplay bot(*app, AutoplaySettings{.Stages = 1, .MaxFrames = 700}, backend.get());
        ASSERT_EQ(bot.Run(out, err), 0) << err.str();
        ASSERT_TRUE(Controller().UI->InGameUI->ActiveInHierarchy()) << "the stage should be under way";
        engine::GameObject* root = app->World().Find("EnemyTower");
        ASSERT_NE(root, nullptr);
        tower = root->GetComponent<EnemyTower>();
        ASSERT_NE(tower, nullptr);
    }

    // Where the main camera sees the tower's middle.
    glm::ivec2 TowerOnScreen() {
        glm::vec3 foot = tower->GetTransform().Position();
        glm::vec3 s = Controller().MainCamera->WorldToScreenPoint(foot + glm::vec3(0.f, 4.f, 0.f));
        EXPECT_GT(s.z, 0.f) << "the tower should be in front of the camera";
        EXPECT_TRUE(s.x > 0.f && s.x < 1280.f && s.y > 0.f && s.y < 720.f) << "the tower should be in view";
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    // Share of a box around the tower that `look` paints: the same moment is
    // drawn with time stopped, with and without it.
    float Painted(engine::GameObject& look, const std::string& name) {
        app->World().GetTime().SetTimeScale(0.f);
        app->RunFrames(*backend, 1);
        Picture with = Shot(name);
        const bool wasActive = look.ActiveSelf();
        look.SetActive(false);
        app->RunFrames(*backend, 1);
        Picture without = Shot(name + "-hidden");
        look.SetActive(wasActive);
        app->World().GetTime().SetTimeScale(1.f);
        const glm::ivec2 centre = TowerOnScreen();
        const int half = 6;
        int n = 0;
        for (int y = centre.y - half; y < centre.y + half; ++y)
            for (int x = centre.x - half; x < centre.x + half; ++x)
                if (glm::length(with.At(x, y) - without.At(x, y)) > 0.1f) ++n;
        return static_cast<float>(n) / static_cast<float>(4 * half * half);
    }

    EnemyTower* tower = nullptr;
};

TEST_F(TowerWindowTest, TheCapturedTowerStandsWholeAndTheRestoredTowerComesBack) {
    engine::GameObject& neutral = *tower->neutralTower;
    engine::GameObject& captured = *tower->capturedTower;
    EXPECT_GT(Painted(neutral, "tower-neutral"), 0.8f) << "the empty tower is drawn where it stands";

    tower->CaptureTower(EnemyTower::CAPTURE_SECONDS);
    app->RunFrames(*backend, 90);
    ASSERT_EQ(tower->State(), TowerState::TakenOver);
    EXPECT_GT(Painted(captured, "tower-captured"), 0.8f) << "the captured tower is drawn where it stands";
    EXPECT_LT(Painted(neutral, "tower-captured-neutral"), 0.05f) << "the empty look has dissolved away";

    tower->DestroyTower(0.1f);
    app->RunFrames(*backend, 20);
    tower->RestoreTower(1.f);
    app->RunFrames(*backend, 90);
    ASSERT_EQ(tower->State(), TowerState::Empty);
    EXPECT_GT(Painted(neutral, "tower-restored"), 0.8f) << "the restored tower is drawn where it stands";
}

}  // namespace
}  // namespace velmora
