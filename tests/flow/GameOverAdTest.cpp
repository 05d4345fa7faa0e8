// The victory summary's rewarded video: a won stage with gold, the video button
// pressed where it is on the screen, and the house network's video watched to
// the end or skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/HouseVideoAdNetwork.h"
#include "core/Hider.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "presentation/VictoryAnimationScript.h"
#include "tests/flow/OutcomeScenario.h"
#include "tests/support/UniqueTempDirectory.h"

namespace velmora::testing {
namespace {

constexpr int SECOND = 60;

// A stage won, its kill rewards all paid (so that the stage gold stands still), the summary up.
void WinToSummary(OutcomeScenario& game) {
    game.StartStage();
    game.WinStage(60 * 240, /*dropManaBalls=*/false);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (const engine::Sequence& credit : game.Controller()->GoldCreditSequences)
                if (credit.IsActive()) return false;
            return true;
        },
        SECOND * 60));
    ASSERT_TRUE(game.RunToSummary());
    ASSERT_GT(game.Controller()->GoldGainedInStage, 0);
    ASSERT_TRUE(game.Summary().AdButton->ActiveSelf());
}

class GameOverVideo : public ::testing::TestWithParam<bool> {};

TEST_P(GameOverVideo, OnlyAFinishedVideoCreditsTheGoldAgainAndTheSummaryShowsItDoubled) {
    const bool watchToTheEnd = GetParam();
    OutcomeScenario game([](engine::KeyValueStore& store) { store.SetString("AdsConsent", "true"); });
    WinToSummary(game);
    GameController& flow = *game.Controller();
    const int gold = flow.GoldGainedInStage;
    const int mana = flow.ManaGainedInStage;
    const int profileGold = game.Profile().Gold;

    game.Click(*game.Summary().AdButton);
    auto& network = game.Service<HouseVideoAdNetwork>();
    ASSERT_TRUE(network.IsPlaying());
    EXPECT_EQ(game.World().GetTime().TimeScale(), 0.f);
    if (!watchToTheEnd) {
        game.Tick(static_cast<int>(HouseVideoAdNetwork::SKIP_AFTER_SECONDS * SECOND) + 5);
        network.Skip();
    }
    ASSERT_TRUE(game.RunUntil([&] { return !network.IsPlaying(); }, SECOND * 10));
    game.Tick(SECOND + 10);  // the figures count for a second

    EXPECT_NEAR(game.World().GetTime().TimeScale(), 0.1f, 1e-6f);
    EXPECT_EQ(game.Profile().Gold, watchToTheEnd ? profileGold + gold : profileGold);
    EXPECT_EQ(flow.GoldGainedInStage, watchToTheEnd ? 2 * gold : gold);
    EXPECT_EQ(game.Summary().GoldGainedText->Value, std::to_string(2 * gold));
    EXPECT_EQ(game.Summary().ManaGainedText->Value, std::to_string(2 * mana));
    EXPECT_FALSE(game.Summary().AdButton->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(WatchedOrSkipped, GameOverVideo, ::testing::Bool());

// The doubled gold on the save file itself: the game closed on the summary
// right after the video keeps it, and the continue after it pays nothing twice.
class GameOverVideoSaved : public ::testing::TestWithParam<bool> {};

TEST_P(GameOverVideoSaved, TheDoubledGoldIsOnTheSaveTheMomentTheVideoEnds) {
    const bool continueFirst = GetParam();
    UniqueTempDirectory dir("velmora-doubled-gold");
    auto boot = [&] {
        auto game = std::make_unique<OutcomeScenario>(GameAppSettings{},
                                                      std::make_unique<engine::SqliteStore>(dir.Path()));
        EXPECT_TRUE(game->booted);
        return game;
    };
    int stageGold = 0, doubled = 0;
    {
        auto game = boot();
        game->Store().SetString("AdsConsent", "true");
        WinToSummary(*game);
        stageGold = game->Controller()->GoldGainedInStage;
        const int before = game->Profile().Gold;
        game->Click(*game->Summary().AdButton);
        auto& network = game->Service<HouseVideoAdNetwork>();
        ASSERT_TRUE(game->RunUntil([&] { return !network.IsPlaying(); }, SECOND * 10));
        doubled = before + stageGold;
        ASSERT_EQ(game->Profile().Gold, doubled);
        EXPECT_EQ(game->Store().GetInt("Gold"), doubled) << "stored as it is granted";
        if (continueFirst) {
            game->Tick(SECOND * 2);
            game->Click(game->Summary().ClaimButton->GetGameObject());
            GameOverSummaryScript& summary = game->Summary();
            ASSERT_TRUE(game->RunUntil([&] { return summary.CanClickChests() || game->MenuShown(); }));
            if (!game->MenuShown()) {
                game->TapChest(*game->Profile().ChestsGained.front());
                ASSERT_TRUE(game->RunUntil(
                    [&] { return summary.ContinueButton->GetTransform().LocalScale().x > 0.99f; }));
                doubled = game->Profile().Gold;  // a gold chest adds its own
                game->Click(*summary.ContinueButton);
            }
            ASSERT_TRUE(game->RunUntil([&] { return game->MenuShown(); }, SECOND * 10));
            EXPECT_EQ(game->Profile().Gold, doubled) << "the continue pays the video's gold once";
        }
    }  // closed here: on the summary, or in the menu after the continue

    auto reloaded = boot();
    reloaded->RunToMenu();
    EXPECT_EQ(reloaded->Profile().Gold, doubled);
    EXPECT_GT(stageGold, 0);
}

INSTANTIATE_TEST_SUITE_P(ClosedOnTheSummaryOrAfterContinuing, GameOverVideoSaved, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterContinuing" : "OnTheSummary"; });

TEST(GameOverVideo, WithoutConsentAsksFirstAndAnAcceptStartsTheVideoAtOnce) {
    OutcomeScenario game;
    WinToSummary(game);
    game.Click(*game.Summary().AdButton);
    AdsTargetingConsentPopup& popup = *game.UI()->AdsTargetingConsentPopup;
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    auto& network = game.Service<HouseVideoAdNetwork>();
    EXPECT_FALSE(network.IsPlaying());
    game.Tick(SLIDE_FRAMES);

    game.Click(popup.AcceptButton->GetGameObject());
    EXPECT_EQ(game.Store().GetString("AdsConsent"), "true");
    EXPECT_TRUE(network.IsPlaying());
    EXPECT_FALSE(popup.Hider->GetTransform().LocalPosition() == *popup.Hider->OriginalPosition);
    ASSERT_TRUE(game.RunUntil([&] { return !network.IsPlaying(); }, SECOND * 10));
    game.Tick(SECOND * 3);  // the knob's 0.2 s of game time in the summary's slow motion
    EXPECT_EQ(game.UI()->MainMenuAdsToggle->AnchoredPosition().x, 50.f);
}

TEST(GameOverVideo, WithoutConsentADeclinePlaysNothingAndBringsTheSummaryBackToClaim) {
    OutcomeScenario game;
    WinToSummary(game);
    GameController& flow = *game.Controller();
    GameOverSummaryScript& summary = game.Summary();
    const int gold = flow.GoldGainedInStage;
    const int profileGold = game.Profile().Gold;
    // What makes room for the prompt: the summary's panels and buttons, and the victory emblem.
    std::vector<Hider*> panels = summary.GetGameObject().GetComponentsInChildren<Hider>(true);
    ASSERT_FALSE(panels.empty());
    Hider* emblem = game.UI()->VictoryAnimation->GetGameObject().GetComponent<Hider>();
    ASSERT_NE(emblem, nullptr);
    panels.push_back(emblem);
    auto inView = [](const Hider* h) {
        return h->OriginalPosition && h->GetTransform().LocalPosition() == *h->OriginalPosition;
    };

    const glm::vec2 claimOnScreen =
        summary.ClaimButton->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    game.Click(*summary.AdButton);
    AdsTargetingConsentPopup& popup = *game.UI()->AdsTargetingConsentPopup;
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    game.Tick(SLIDE_FRAMES);
    for (Hider* panel : panels)
        EXPECT_FALSE(inView(panel)) << panel->GetGameObject().Name() << " makes room";
    game.World().GetInput().InjectClick(claimOnScreen);  // where the claim was
    game.Tick(2);
    EXPECT_TRUE(flow.AwaitingRestart) << "no claim under the prompt";
    EXPECT_FALSE(summary.ChestHolder3D->ActiveSelf());

    game.Click(popup.DeclineButton->GetGameObject());
    EXPECT_EQ(game.Store().GetString("AdsConsent"), "false");
    auto& network = game.Service<HouseVideoAdNetwork>();
    EXPECT_FALSE(network.IsPlaying());
    game.Tick(SECOND * 3);  // the slides, and the knob's 0.2 s of game time in the slow motion
    EXPECT_FALSE(network.IsPlaying());
    EXPECT_FALSE(popup.Hider->GetTransform().LocalPosition() == *popup.Hider->OriginalPosition);
    for (Hider* panel : panels)
        EXPECT_TRUE(inView(panel)) << panel->GetGameObject().Name() << " is back";
    EXPECT_EQ(game.UI()->MainMenuAdsToggle->AnchoredPosition().x, -50.f);
    EXPECT_EQ(game.Profile().Gold, profileGold);
    EXPECT_EQ(flow.GoldGainedInStage, gold);
    EXPECT_NEAR(game.World().GetTime().TimeScale(), 0.1f, 1e-6f);
    EXPECT_TRUE(summary.AdButton->ActiveSelf()) << "the offer stands";

    // The summary answers again: the claim leads on to the chests or the menu.
    game.Click(summary.ClaimButton->GetGameObject());
    EXPECT_TRUE(game.RunUntil([&] { return summary.CanClickChests() || game.MenuShown(); }, SECOND * 10));
}

}  // namespace
}  // namespace velmora::testing
