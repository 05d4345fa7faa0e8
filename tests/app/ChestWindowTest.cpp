// A won stage's chest opened in the window: the card it gave rises clear of the
// chest, its name in view, and a line of the chest summary says what it gave.
#include <gtest/gtest.h>

#include <string>

#include "core/ChestDropTypeEnum.h"
#include "engine/render/Camera.h"
#include "loot/SkinCard3D.h"
#include "loot/UIChest.h"
#include "tests/app/ScreenWindowFixture.h"

namespace velmora {
namespace {

class ChestWindowTest : public ScreenWindowFixture {};

bool Light(glm::vec3 c) {
    return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
}

TEST_F(ChestWindowTest, TheOpenedChestsCardRisesClearAndALineSaysWhatItGave) {
    // From stage 6 on, skins drop from chests.
    Open(1280, 720, [](engine::KeyValueStore& store) { store.SetInt("Stage", 6); });
    RunToMenu();
    StartStage();
    WinStageToSummary();
    GameOverSummaryScript& summary = *UI().GameOverSummaryScript;
    Tap(CentreOf(summary.ClaimButton->GetGameObject()));
    ASSERT_TRUE(RunUntil([&summary] { return summary.CanClickChests(); }, 600));
    auto& chests = Service<PlayerService>().ChestsGained;
    ASSERT_FALSE(chests.empty());
    for (auto& chest : chests)
        chest->DropType = ChestDropTypeEnum::SkinCard;
    engine::Camera& camera = *summary.UI3DCamera;
    engine::Transform& chest = chests[0]->GetTransform();
    const glm::vec3 at = camera.WorldToScreenPoint(chest.Position() + glm::vec3(0.f, -0.2f, 0.f));
    // By the mouse: a finger's tap on a summary chest is the input branch's to mend.
    Click({at.x, at.y});
    Frames(300);
    app->World().GetTime().SetTimeScale(0.f);
    Frames(1);
    Picture picture = Shot("chest-opened");

    SkinCard3D* card = chest.GetGameObject().GetComponentInChildren<SkinCard3D>();
    ASSERT_NE(card, nullptr) << "the chest should have given a skin card";
    EXPECT_EQ(summary.ChestSummaryCardText->Value, card->Skin.DisplayName + " skin card");
    const engine::Rect line = summary.ChestSummaryCardText->GetRect()->ScreenRect();
    EXPECT_GT(picture.Count(static_cast<int>(line.min.x), static_cast<int>(line.min.y),
                            static_cast<int>(line.max.x), static_cast<int>(line.max.y), Light),
              300)
        << "the line is drawn";

    // The card's name, at the foot of the card, is in view: out of the chest
    // and above Continue, its light letters drawn there.
    const glm::vec3 centre = camera.WorldToScreenPoint(card->GetTransform().Position());
    const engine::Rect next = summary.ContinueButton->GetComponent<engine::RectTransform>()->ScreenRect();
    const int x = static_cast<int>(centre.x), foot = static_cast<int>(centre.y) - 62;
    EXPECT_GT(static_cast<float>(foot), next.max.y + 20.f) << "the card's name hides behind Continue";
    const int letters = picture.Count(x - 50, foot - 14, x + 50, foot + 14, Light);
    // The chest's origin is the rim of its open front: the name stands a label's height above it.
    const glm::vec3 rim = camera.WorldToScreenPoint(chest.Position());
    EXPECT_GT(static_cast<float>(foot), rim.y + 30.f) << "the card's name sits inside the chest";
    EXPECT_GT(letters, 150) << "the card's name is not in view (inside the chest?)";
}

}  // namespace
}  // namespace velmora
