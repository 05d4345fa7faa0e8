// The end-of-stage summary of the booted game: its percentages, the rows it
// counts up, and the row of chests on its 3D stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameScenes.h"
#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "loot/DropChest.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/VictoryAnimationScript.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// Checks the end-of-stage summary at two levels. The percentage rule is a static function, tried
// alone against a table of cases. The rest runs in a booted game held at its menu, where a test
// calls Show with its own counts instead of playing a stage. Show starts an animation, so a test
// then advances frames until rows, panels or chests have settled and reads the live objects. Hp,
// MaxHp and the gained chests are not arguments: they go in through the profile first.
struct PercentCase {
    float Value, Total;
    bool Won;
    int Shown;
};

TEST(SummaryPercentage, RoundsDownButNeverHidesASmallShareNorShowsAFullOneAfterALoss) {
    // The share is cut, not rounded: 99.9 of 100 gives 99. Two cases bend this: 0.4 of 100 gives
    // 1, since something above zero must not read as none, and a lost stage stops at 99, so 7 of 7
    // and 12 of 10 both give 99. A won stage has no such limit (12 of 10 gives 120), and 0 of 0
    // gives 0.
    for (const PercentCase& c :
         {PercentCase{7, 7, true, 100}, PercentCase{7, 7, false, 99}, PercentCase{0.4f, 100, true, 1},
          PercentCase{0, 100, true, 0}, PercentCase{50, 100, false, 50}, PercentCase{99.9f, 100, true, 99},
          PercentCase{12, 10, true, 120}, PercentCase{12, 10, false, 99}, PercentCase{0, 0, true, 0}})
        EXPECT_EQ(GameOverSummaryScript::Percentage(c.Value, c.Total, c.Won), c.Shown)
            << c.Value << " of " << c.Total << (c.Won ? " won" : " lost");
}

class SummaryScreen : public ::testing::Test {
protected:
    SummaryScreen() { game.RunToMenu(); }
    GameOverSummaryScript& summary() { return game.Summary(); }
    OutcomeScenario game;
};

TEST_F(SummaryScreen, CountsTheRowsOnRealTimeAndCallsBackWhenShown) {
    game.World().GetTime().SetTimeScale(0.f);  // the world behind stands still
    // 0.4 of 100 is under one percent, so the crystal row must end at 1%, not 0%.
    game.Profile().Hp = 0.4f;
    game.Profile().MaxHp = 100.f;
    int calls = 0;
    // The whole stage is passed as defeated together with a loss: a full share that must still
    // read 99%.
    const int total = game.Waves().GetTotalForStage();
    summary().Show(total, 0, 4, false);
    summary().Callback = [&] { ++calls; };
    EXPECT_TRUE(summary().GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(summary().ClaimButton->GetTransform().LocalScale().x, 0.f);

    // The callback is bounded from both sides: silent after 234 frames, called once by frame 244,
    // about four seconds in at 60 frames a second.
    game.Tick(60 * 4 - 6);
    EXPECT_EQ(calls, 0);
    game.Tick(10);
    EXPECT_EQ(calls, 1);
    game.Tick(60);
    EXPECT_EQ(summary().CreaturesDefeatedText->Value, "99%") << "a lost stage never shows 100";
    EXPECT_EQ(summary().CrystalHealthRemainingText->Value, "1%");
    EXPECT_EQ(summary().GoldGainedText->Value, "0");
    EXPECT_EQ(summary().ManaGainedText->Value, "4");
    for (engine::GameObject* row :
         {summary().CreaturesDefeated.Get(), summary().CrystalHealthRemaining.Get(),
          summary().GoldGained.Get(), summary().ManaGained.Get(), &summary().ClaimButton->GetGameObject()})
        EXPECT_FLOAT_EQ(row->GetTransform().LocalScale().x, 1.f) << row->Name();
    EXPECT_FLOAT_EQ(summary().Panel->SizeDelta.y, 200.f);
    EXPECT_FLOAT_EQ(summary().Panel2->SizeDelta.y, 200.f);
    EXPECT_FLOAT_EQ(summary().Panel2->SizeDelta.x, summary().Panel->SizeDelta.x);
    engine::GameObject& banner = game.UI()->DefeatAnimation->GetGameObject();
    EXPECT_FLOAT_EQ(banner.GetTransform().LocalScale().x, 0.6f);
    EXPECT_FLOAT_EQ(banner.GetTransform().LocalPosition().y, 215.f);
    EXPECT_FALSE(summary().AdButton->ActiveSelf());
    EXPECT_EQ(calls, 1);

    // A won stage counts every enemy as all of them.
    summary().Show(5, 12, 6, true);
    game.Tick(60 * 5);
    EXPECT_EQ(summary().CreaturesDefeatedText->Value, "100%");
    EXPECT_EQ(summary().GoldGainedText->Value, "12");
    EXPECT_EQ(calls, 2) << "the callback stays until the flow sets another";
}

// The rewards panel's heading stands in the gap between the two panels, clear
// of both their borders, on every shape of screen; the buttons stay below.
TEST_F(SummaryScreen, TheRewardsHeadingStandsClearOfBothPanels) {
    for (glm::ivec2 shape : {glm::ivec2{1280, 720}, glm::ivec2{1560, 720}, glm::ivec2{960, 720},
                             glm::ivec2{844, 390}, glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        // The size is set before Show, so the summary opens in the shape under test.
        game.World().SetScreenSize(shape.x, shape.y);
        summary().Show(5, 12, 6, true);
        game.Tick(60 * 5);
        // Screen y grows upwards, so from the top the order is first panel, heading, rewards
        // panel, claim button; each upper one's min is held against the max of the one below.
        const engine::Rect heading = summary().RewardsText->GetRect()->ScreenRect();
        const engine::Rect first = summary().Panel->ScreenRect();
        const engine::Rect second = summary().Panel2->ScreenRect();
        const engine::Rect claim =
            summary().ClaimButton->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_LE(heading.max.y, first.min.y) << "the heading sits on the first panel's border";
        EXPECT_GE(heading.min.y, second.max.y) << "the heading sits on the rewards panel's border";
        EXPECT_GE(second.min.y, claim.max.y) << "the claim button covers the rewards panel";
        EXPECT_GE(claim.min.y, 0.f) << "the claim button leaves the screen";
    }
}

TEST_F(SummaryScreen, ChestsDropIntoACentredRowOnTheThreeDStage) {
    engine::Container& container =
        *game.World().GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE)->GetContainer();
    // Three chests, then one on the same summary: the second pass also shows that clicks are off
    // again after a pass that ended with them on.
    for (int n : {3, 1}) {
        std::vector<engine::Handle<UIChest>> chests;
        for (int i = 0; i < n; ++i) {
            const engine::Template& source = game.Waves().DropChests[static_cast<size_t>(i)];
            // A world chest is made just to reach the UIChest template it carries, and is
            // destroyed once the copy exists.
            engine::GameObject* world = container.Instantiate(source, nullptr);
            engine::GameObject* copy =
                container.Instantiate(world->GetComponent<DropChest>()->UIChest, nullptr);
            game.World().Destroy(world);
            copy->SetActive(false);
            chests.emplace_back(copy->GetComponent<UIChest>());
        }
        game.Profile().ChestsGained = chests;
        summary().Show(3, 0, 0, true);
        summary().ShowChests();
        EXPECT_FALSE(summary().CanClickChests());
        EXPECT_TRUE(summary().ChestHolder3D->ActiveInHierarchy());
        EXPECT_TRUE(summary().UI3DCamera->GetGameObject().ActiveSelf());
        for (int i = 0; i < n; ++i) {
            engine::Transform& t = chests[static_cast<size_t>(i)]->GetTransform();
            EXPECT_TRUE(t.Parent() == &summary().ChestHolder3D->GetTransform());
            // The spacing is 2.3 around the middle: three chests stand at -2.3, 0 and 2.3, a
            // single one at 0.
            EXPECT_NEAR(t.LocalPosition().x, n == 3 ? -2.3f + 2.3f * i : 0.f, 1e-4f);
            // The drop begins ten units up; by the time clicks are allowed the chests must be down
            // at 0.
            EXPECT_NEAR(t.LocalPosition().y, 10.f, 1e-4f);
        }
        ASSERT_TRUE(game.RunUntil([&] { return summary().CanClickChests(); }, 60 * 5));
        for (const auto& chest : chests)
            EXPECT_NEAR(chest->GetTransform().LocalPosition().y, 0.f, 1e-4f);
        EXPECT_NEAR(summary().ChestChoiceText->GetTransform().LocalScale().x, 1.f, 1e-4f);
        EXPECT_FALSE(summary().ClaimButton->Interactable()) << "a claim is taken once";
    }
}

}  // namespace
}  // namespace velmora::testing
