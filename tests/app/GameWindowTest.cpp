// The real game in the window under a private Xvfb: the main menu and a moment
// of a stage are drawn, saved as PNG and read back, and the picture is checked
// where the game says things are (the crystal through the main camera, the
// menu's start button and the HUD's bars through their rects).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "crystal/CrystalController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

// Heights above the crystal mesh's origin at which the checks look at it: the
// menu camera is close; in play the missiles' burst crosses the gem's lower half.
constexpr float MENU_CRYSTAL_PROBE = 1.f;
constexpr float STAGE_CRYSTAL_PROBE = 2.5f;

class GameWindowTest : public GameWindowFixture {
protected:
    // The crystal's core, where the main camera sees it.
    glm::ivec2 CrystalOnScreen(float probeHeight) {
        GameController& controller = Controller();
        EXPECT_TRUE(controller.Crystal);
        EXPECT_TRUE(controller.MainCamera);
        glm::vec3 core = controller.Crystal->CrystalMesh->GetTransform().Position();
        glm::vec3 s = controller.MainCamera->WorldToScreenPoint(core + glm::vec3(0.f, probeHeight, 0.f));
        EXPECT_GT(s.z, 0.f) << "the crystal should be in front of the camera";
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    // Share of the pixels in a box around `centre` that changed between two pictures.
    static float Changed(const Picture& before, const Picture& after, glm::ivec2 centre, int half) {
        int n = 0;
        for (int y = centre.y - half; y < centre.y + half; ++y)
            for (int x = centre.x - half; x < centre.x + half; ++x)
                if (glm::length(before.At(x, y) - after.At(x, y)) > 0.15f) ++n;
        return static_cast<float>(n) / static_cast<float>(4 * half * half);
    }

    // The same moment drawn again with `hide` switched off and time stopped, so
    // that only what was hidden changes.
    Picture ShotWithout(const char* name, const std::vector<engine::GameObject*>& hide) {
        app->World().GetTime().SetTimeScale(0.f);
        for (engine::GameObject* object : hide)
            object->SetActive(false);
        app->RunFrames(*backend, 1);
        return Shot(name);
    }
};

// The crystal is cold blue-violet against the warm ground and the sky: blue leads.
bool CrystalBlue(glm::vec3 c) {
    return c.b > c.r + 0.1f && c.b > c.g;
}

TEST_F(GameWindowTest, MainMenuShowsTheTitleTheStartButtonAndTheCrystal) {
    app->RunFrames(*backend, 200);
    UIHolder& ui = *Controller().UI;
    ASSERT_TRUE(ui.MainMenu->ActiveInHierarchy()) << "the menu should be up by now";

    Picture picture = Shot("game-menu");
    ASSERT_EQ(picture.Width, 1280);
    ASSERT_EQ(picture.Height, 720);
    EXPECT_GT(picture.DistinctColors(), 200) << "a finished scene, not a blank or flat frame";

    // The start button: its own colour fills the middle of its rect, and its
    // label's light text sits in it.
    ASSERT_TRUE(ui.NewGameText);
    engine::Text& label = *ui.NewGameText;
    EXPECT_EQ(label.Value, "Begin");
    engine::GameObject& buttonObject = label.GetTransform().Parent()->GetGameObject();
    auto* buttonImage = buttonObject.GetComponent<engine::Image>();
    ASSERT_NE(buttonImage, nullptr);
    engine::Rect button = buttonImage->GetRect()->ScreenRect();
    glm::vec3 fill(buttonImage->Color);
    const int left = static_cast<int>(button.min.x) + 6, bottom = static_cast<int>(button.min.y) + 4;
    EXPECT_GT(Share(picture, {left + 10, bottom + 10}, 6, windowtest::Near(fill, 0.15f)), 0.8f);
    glm::ivec2 text = Centre(label);
    EXPECT_GT(picture.Count(text.x - 60, text.y - 15, text.x + 60, text.y + 15,
                            [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              100);

    glm::ivec2 crystal = CrystalOnScreen(MENU_CRYSTAL_PROBE);
    EXPECT_GT(Share(picture, crystal, 8, CrystalBlue), 0.5f);
    Picture without = ShotWithout("game-menu-no-crystal", {Controller().Crystal->CrystalMesh.Get()});
    EXPECT_GT(Changed(picture, without, crystal, 8), 0.5f) << "the crystal is what is drawn there";
    EXPECT_LT(Changed(picture, without, Centre(*buttonImage), 8), 0.05f);
}

TEST_F(GameWindowTest, StageShowsTheHudTheCrystalAndTheMarchingEnemies) {
    std::ostringstream out, err;
    Autoplay bot(*app, AutoplaySettings{.Stages = 1, .MaxFrames = 700}, backend.get());
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();
    // The first enemies come from far up the roads and the bot's missiles meet
    // them there: ten seconds with no spell cast bring the next ones near.
    app->RunFrames(*backend, 600);
    GameController& controller = Controller();
    UIHolder& ui = *controller.UI;
    ASSERT_TRUE(ui.InGameUI->ActiveInHierarchy()) << "the stage should be under way";

    Picture picture = Shot("game-stage");
    EXPECT_GT(picture.DistinctColors(), 200);

    // Full health: the bar is green where its filled rect is.
    glm::ivec2 health = Centre(*ui.HealthBar);
    EXPECT_GT(Share(picture, health, 6, windowtest::Dominant(1)), 0.9f);
    // The wave counter's white digits.
    EXPECT_EQ(ui.WaveText->Value, "1/2");
    glm::ivec2 wave = Centre(*ui.WaveText);
    EXPECT_GT(picture.Count(wave.x - 50, wave.y - 25, wave.x + 50, wave.y + 25,
                            [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              80);
    // The mana bar: blue leads.
    glm::ivec2 mana = Centre(*ui.ManaBar);
    EXPECT_GT(Share(picture, mana, 4, windowtest::Dominant(2, 0.1f)), 0.8f);

    glm::ivec2 crystal = CrystalOnScreen(STAGE_CRYSTAL_PROBE);
    EXPECT_GT(Share(picture, crystal, 8, CrystalBlue), 0.5f);

    // An enemy on the road in view: hiding it (and the crystal) changes the
    // picture where the camera projects them, and nowhere on the HUD.
    engine::GameObject* walker = nullptr;
    glm::ivec2 walkerOnScreen{0};
    for (engine::GameObject* root :
         {controller.EnemyManager->runnersRoot.Get(), controller.EnemyManager->shootersRoot.Get()}) {
        if (!root || walker) continue;
        for (int i = 0; i < root->GetTransform().ChildCount() && !walker; ++i) {
            engine::GameObject& enemy = root->GetTransform().GetChild(i)->GetGameObject();
            auto* alive = enemy.GetComponent<Enemy>();
            if (!enemy.ActiveInHierarchy() || !alive || alive->Dead) continue;
            glm::vec3 s = controller.MainCamera->WorldToScreenPoint(enemy.GetTransform().Position() +
                                                                    glm::vec3(0.f, 1.f, 0.f));
            if (s.z > 0.f && s.z < 60.f && s.x > 200.f && s.x < 1080.f && s.y > 250.f && s.y < 600.f) {
                walker = &enemy;
                walkerOnScreen = {static_cast<int>(s.x), static_cast<int>(s.y)};
            }
        }
    }
    ASSERT_NE(walker, nullptr) << "an enemy should be marching within 60 units of the camera";
    Picture without = ShotWithout("game-stage-hidden", {walker, controller.Crystal->CrystalMesh.Get()});
    EXPECT_GT(Changed(picture, without, walkerOnScreen, 3), 0.3f) << "the enemy is drawn where it walks";
    EXPECT_GT(Changed(picture, without, crystal, 8), 0.5f) << "the crystal is what is drawn there";
    EXPECT_LT(Changed(picture, without, health, 6), 0.05f);
}

// Mean brightness of a box around `centre`.
float Brightness(const windowtest::Picture& picture, glm::ivec2 centre, int half) {
    float sum = 0.f;
    for (int y = centre.y - half; y < centre.y + half; ++y)
        for (int x = centre.x - half; x < centre.x + half; ++x) {
            glm::vec3 c = picture.At(x, y);
            sum += (c.r + c.g + c.b) / 3.f;
        }
    return sum / static_cast<float>(4 * half * half);
}

TEST_F(GameWindowTest, AMenuSwitchClickedOffIsDrawnDarkAndItsNeighbourStaysAsItWas) {
    app->RunFrames(*backend, 260);
    UIHolder& ui = *Controller().UI;
    ASSERT_TRUE(ui.MainMenu->ActiveInHierarchy()) << "the menu should be up by now";
    const glm::ivec2 sound = Centre(*ui.MainMenuSoundToggle), music = Centre(*ui.MainMenuMusicToggle);
    Picture on = Shot("game-menu-switches-on");

    app->World().GetInput().InjectClick(ui.MainMenuSoundToggle->GetRect()->ScreenRect().Center());
    app->RunFrames(*backend, 40);
    Picture off = Shot("game-menu-sound-off");
    EXPECT_LT(Brightness(off, sound, 20), 0.7f * Brightness(on, sound, 20))
        << "the grey of a switch that is off";
    EXPECT_NEAR(Brightness(off, music, 20), Brightness(on, music, 20), 0.02f);
}

}  // namespace
}  // namespace velmora
