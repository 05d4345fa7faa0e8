// A stage of the real game played to its end: the victory with its mana, stage
// advance, slow motion, summary and chest, back to the menu; the defeat with its
// summary and the reload; and what a restart pays when it cuts things short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/GameScenes.h"
#include "core/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "loot/CoinScript.h"
#include "loot/ManaBallScript.h"
#include "loot/UIChestSlot.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/VictoryAnimationScript.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// Plays one winning run from the menu to the menu again. The checks are ordered along the game's
// own steps (victory, summary, claim, chest, Continue, next start), and each step needs the state
// the one before it left.
TEST(OutcomeVictory, AwardsManaAdvancesSlowsShowsTheSummaryOpensAChestAndReturnsToTheMenu) {
    OutcomeScenario game;
    game.StartStage();
    // Set before the win, because the victory adds its award to what is held: 2 + 3 gives the 5
    // expected in the store, and 5 stays below the cap of 8, so the whole award shows.
    game.Profile().Mana = 2;
    game.Profile().TakeDamage(50.f);  // half the crystal's health: 3 mana
    game.WinStage(60 * 240, /*dropManaBalls=*/false);
    GameController& flow = *game.Controller();
    // A handle turns false once its object is destroyed, so the end of the test can tell the same
    // controller from one built by a reload.
    engine::Handle<GameController> controller(&flow);

    // Read before another frame runs: stage, mana and their saved copies are already settled when
    // AwaitingRestart turns true, without waiting for the summary or the claim.
    EXPECT_EQ(game.Profile().Stage, 2);
    EXPECT_EQ(game.Store().GetInt("Stage"), 2);
    EXPECT_EQ(flow.ManaGainedInStage, 3);
    EXPECT_EQ(game.Store().GetInt("Mana"), 5);
    EXPECT_TRUE(game.Profile().Indestructible);
    game.Tick(36);  // 0.6 s of real time
    EXPECT_NEAR(game.World().GetTime().TimeScale(), 0.1f, 1e-4f);
    EXPECT_NEAR(game.World().GetTime().FixedDeltaTime(), 0.002f, 1e-5f);

    // From here the summary's fields are read, so it must be fully shown; RunToSummary waits for
    // the claim button to reach full size.
    ASSERT_TRUE(game.RunToSummary());
    EXPECT_TRUE(game.UI()->VictoryAnimation->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game.UI()->PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_NEAR(game.UI()->PauseOverlay->Color.a, 0.75f, 1e-3f);
    game.Tick(60);  // the mana row counts for a second
    GameOverSummaryScript& summary = game.Summary();
    // WinStage killed whatever came, hence 100%, and the 50 damage taken above was half the
    // crystal's health, hence 50%.
    EXPECT_EQ(summary.CreaturesDefeatedText->Value, "100%");
    EXPECT_EQ(summary.CrystalHealthRemainingText->Value, "50%");
    EXPECT_EQ(summary.ManaGainedText->Value, "3");
    // Compared with the controller's count and not with a fixed number, since not each kill
    // carries gold.
    EXPECT_EQ(summary.GoldGainedText->Value, std::to_string(flow.GoldGainedInStage));
    // The gold can be doubled: the house network has had its video ready since start-up.
    EXPECT_EQ(summary.AdButton->ActiveSelf(), flow.GoldGainedInStage > 0);

    // Stage 1 drops its chests; claim leads to the choice.
    std::vector<engine::Handle<UIChest>> chests = game.Profile().ChestsGained;
    // The handles were copied out of the profile's list and are indexed below, so an empty list
    // has to end the test here.
    ASSERT_FALSE(chests.empty());
    game.Click(summary.ClaimButton->GetGameObject());
    // The claim does not open the choice at once; a tap before CanClickChests holds would not test
    // the selection.
    ASSERT_TRUE(game.RunUntil([&] { return summary.CanClickChests(); }, 60 * 10));
    const int n = static_cast<int>(chests.size());
    // The chests stand 2.3 apart in a row centred on x = 0: one chest sits at 0, two at -1.15 and
    // 1.15, three at -2.3, 0 and 2.3.
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(chests[static_cast<size_t>(i)]->GetTransform().LocalPosition().x,
                    2.3f * i + 1.15f * (1 - n), 1e-4f);

    std::vector<ChestDropTypeEnum> opened;
    // The listener holds `opened` by reference and is registered under the address of `game`, the
    // key that Off needs later.
    game.Service<GameEventBus>().On<ChestOpenedEvent>(
        &game, [&](ChestOpenedEvent& e) { opened.push_back(e.DropType); });
    // The baseline is taken after the victory and just before the tap, so that any difference is
    // what the chest paid.
    const int gold = game.Profile().Gold;
    game.TapChest(*chests[0]);
    EXPECT_TRUE(summary.SelectedChest == chests[0]);
    // 180 frames are 3 s, just past the 2.9 s of the two steps, so the opening has been reported
    // by now.
    game.Tick(60 * 3);  // 0.5 s to the front, 2.4 s of opening
    ASSERT_EQ(opened.size(), 1u);
    // The drop may be gold or a skin card, and the test accepts both. For gold the expected sum
    // comes from the game's own ChestGold, so it follows the stage's gold without a number written
    // here.
    if (opened[0] == ChestDropTypeEnum::Gold) {
        int paid = GameController::ChestGold(game.Waves().GoldForStage, 1);
        EXPECT_EQ(game.Profile().Gold, gold + paid);
        EXPECT_EQ(game.Store().GetInt("Gold"), gold + paid);
        // The payment is checked before this wait and the result box after it: the gold is in the
        // profile and saved before the box has to be on screen.
        game.Tick(130);
        EXPECT_TRUE(summary.OverOverUICanvas->GetGameObject().ActiveSelf());
        EXPECT_EQ(summary.ChestSummaryGoldText->Value, std::to_string(paid));
    } else {
        EXPECT_EQ(opened[0], ChestDropTypeEnum::SkinCard);
        // The same wait as in the gold branch, so both go on from the same moment.
        game.Tick(130);
    }
    ASSERT_TRUE(game.RunUntil([&] { return summary.ContinueButton->GetTransform().LocalScale().x > 0.99f; }));
    // `opened` is destroyed before `game`, so the listener must go while the vector it writes to
    // still exists.
    game.Service<GameEventBus>().Off<ChestOpenedEvent>(&game);

    game.Click(*summary.ContinueButton);
    game.Tick();  // the way back waits a frame
    EXPECT_TRUE(game.MenuShown());
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 1.f);
    EXPECT_FALSE(summary.GetGameObject().ActiveSelf());
    EXPECT_FALSE(game.UI()->VictoryAnimation->GetGameObject().ActiveSelf());
    // The menu is back at once, but the overlay and the in-game panels are checked after about a
    // second, when their change is over.
    game.Tick(62);
    EXPECT_FALSE(game.UI()->PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game.UI()->InGameUI->ActiveSelf());
    EXPECT_TRUE(game.UI()->PauseButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(game.UI()->NewGameText->Value, "Continue");
    // Both halves are needed: the address shows that the lookup finds the same controller, and the
    // live handle shows that it was never destroyed, which an equal address alone would not prove.
    EXPECT_TRUE(game.Controller() == &flow && controller) << "the same scene goes on";

    // The next stage's start empties the slots and the chest list.
    game.Tick(SLIDE_FRAMES);
    // The ready button is not pressed: the click on start alone must already clear what the last
    // stage left.
    game.ClickStart();
    EXPECT_TRUE(game.Profile().ChestsGained.empty());
    for (const auto& slot : game.UI()->ChestSlots)
        EXPECT_FALSE(slot->ChestIcon->GetGameObject().ActiveSelf());
}

// Calls the award directly from the menu, without playing a stage, so that health and held mana
// can be set exactly. Losing one point of health costs a mana (100 gives 6, 99 gives 5), and the
// last point still earns 1.
TEST(OutcomeManaAward, FollowsTheCrystalsHealthAndStopsAtTheCap) {
    OutcomeScenario game;
    game.RunToMenu();
    struct Case {
        float Hp;
        // Mana held before the award, the award reported for the stage, and the mana held
        // afterwards.
        int Held, Award, Kept;
    };
    // The last case meets the cap: 7 + 6 would be 13, so 8 is kept, yet the reported award stays 6
    // and not the 1 that was really added.
    for (const Case& c : {Case{100.f, 0, 6, 6}, Case{99.f, 0, 5, 5}, Case{50.f, 0, 3, 3}, Case{1.f, 0, 1, 1},
                          Case{100.f, 7, 6, 8}}) {
        // With a maximum of 100, Hp reads as a percentage.
        game.Profile().MaxHp = 100.f;
        game.Profile().Hp = c.Hp;
        game.Profile().Mana = c.Held;
        // The same controller serves all the cases, so ManaGainedInStage has to be replaced by
        // each call; a running sum would already show 11 at the second case.
        game.Controller()->AwardPlayerMana();
        EXPECT_EQ(game.Controller()->ManaGainedInStage, c.Award) << c.Hp;
        EXPECT_EQ(game.Profile().Mana, c.Kept) << c.Hp;
    }
}

// A defeat ends in a reload of the gameplay scene, unlike a victory, so what must survive is
// checked in the store first and then in the profile read after the reload.
TEST(OutcomeDefeat, PlaysItsSummaryAndTheClaimReloadsWithTheStageUnchangedAndGoldSaved) {
    // These values are stored before the game boots. Stage 3 differs from the 1 of a fresh
    // profile, so a stage that was reset would be noticed.
    OutcomeScenario game([](engine::KeyValueStore& store) {
        store.SetInt("Stage", 3);
        store.SetInt("Gold", 40);
        store.SetInt("Mana", 5);
    });
    game.StartStage();
    engine::Handle<GameController> flow(game.Controller());
    // The event is raised without an enemy, which makes the reward exactly 7 whatever the waves
    // are doing.
    CreatureKilledEvent kill;
    kill.GoldReward = 7;
    game.Service<GameEventBus>().Trigger(kill);  // its gold is still to come when the crystal falls
    game.Profile().UseManaPoints(1);
    // Far more than the crystal's health, so a single hit brings the defeat.
    game.Profile().TakeDamage(1e6f);
    ASSERT_TRUE(game.RunToSummary(60 * 40));
    EXPECT_TRUE(flow->GameOvered);
    EXPECT_TRUE(game.UI()->DefeatAnimation->GetGameObject().ActiveSelf());
    EXPECT_EQ(game.Profile().Stage, 3);
    game.Tick(70);
    EXPECT_EQ(game.Summary().CrystalHealthRemainingText->Value, "0%");

    // Mana balls still flying to the orb are paid too.
    const int flying =
        static_cast<int>(game.Service<ObjectPool>().GetAllActive(PoolTypeEnum::ManaBall).size());
    // Worked out before the claim, because the reload takes the balls away. Each one counts as 1
    // mana up to the cap: 4 held with 2 flying gives 6, while 7 with 2 gives 8.
    const int mana = std::min(game.Profile().Mana + flying, PlayerService::MAX_MANA);
    game.Click(game.Summary().ClaimButton->GetGameObject());
    game.Tick(3);
    // Controller() is looked up afresh here, while `flow` still refers to the one from before the
    // reload; the first must exist and the second must be gone.
    ASSERT_NE(game.Controller(), nullptr);
    EXPECT_FALSE(flow) << "the gameplay scene was loaded again";
    EXPECT_NE(game.World().GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE), nullptr);
    EXPECT_EQ(game.Store().GetInt("Stage"), 3);
    EXPECT_EQ(game.Store().GetInt("Gold"), 47) << "the last kill's gold is not lost";
    EXPECT_EQ(game.Store().GetInt("Mana"), mana);
    // The reloaded scene has to come up to its menu again; the profile checked after that shows
    // the 47 as the new scene holds it.
    game.RunToMenu();
    EXPECT_TRUE(game.MenuShown());
    EXPECT_EQ(game.Profile().Gold, 47);
    EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 1.f);
}

// Gold reaches the player in two ways here, credited during play and still pending at the defeat.
// The profile, the summary and the best stage gold must agree on the sum of both.
TEST(OutcomeDefeat, TheSummaryAndTheBestStageGoldCountAllTheGoldTheProfileIsPaid) {
    OutcomeScenario game([](engine::KeyValueStore& store) {
        store.SetInt("Stage", 3);
        store.SetInt("Gold", 40);
    });
    game.StartStage();
    // One kill's gold paid in play, and a last one's on its way when the crystal falls
    // (one ordinary kill in three carries gold).
    auto killForGold = [&] {
        // A kill that carries gold adds an entry to GoldCreditSequences, so a growing count tells
        // that the last kill paid. With about one in three paying, 30 kills leave ample room.
        const size_t pending = game.Controller()->GoldCreditSequences.size();
        for (int kills = 0; kills < 30 && game.Controller()->GoldCreditSequences.size() == pending; ++kills) {
            // Between waves nobody may be alive, so this waits up to 30 s; front() below needs a
            // list that is not empty.
            ASSERT_TRUE(game.RunUntil([&] { return !game.LivingEnemies().empty(); }, 60 * 30));
            game.KillOne(*game.LivingEnemies().front());
            game.Tick();
        }
        ASSERT_GT(game.Controller()->GoldCreditSequences.size(), pending);
    };
    killForGold();
    // Five seconds let the first credit arrive, so that one part of the gold is paid and the next
    // kill's is pending.
    game.Tick(60 * 5);
    ASSERT_GT(game.Controller()->GoldGainedInStage, 0);
    killForGold();
    // The kills must not have won the stage by accident: after a victory the crystal is
    // indestructible and the blow below would bring no defeat.
    ASSERT_FALSE(game.Controller()->AwaitingRestart) << "the stage is still being played";
    game.Profile().TakeDamage(1e6f);
    ASSERT_TRUE(game.RunToSummary(60 * 40));
    game.Tick(70);  // the figures have counted up

    GameController& flow = *game.Controller();
    ASSERT_TRUE(flow.GameOvered);
    // 40 was the stored gold at the start, so the rest is what this stage paid.
    const int credited = game.Profile().Gold - 40;
    EXPECT_EQ(flow.GoldGainedInStage, credited);
    EXPECT_EQ(game.Summary().GoldGainedText->Value, std::to_string(credited));
    // No best value was stored beforehand, so this stage's gold becomes the record.
    EXPECT_EQ(game.Store().GetInt("TopGold"), credited);
    EXPECT_EQ(game.Store().GetInt("Gold"), game.Profile().Gold);

    game.Click(game.Summary().ClaimButton->GetGameObject());
    game.Tick(3);
    EXPECT_EQ(game.Store().GetInt("Gold"), 40 + credited) << "the reload pays nothing the summary left out";
    EXPECT_EQ(game.Store().GetInt("TopGold"), credited);
}

// Restart is called while payments are still on their way. It has to pay them at once, save them,
// and cancel what would have paid them later.
TEST(OutcomeRestart, AVictoryRestartPaysTheCoinsManaAndGoldStillPendingAndSavesThem) {
    OutcomeScenario game;
    game.StartStage();
    game.WinStage();
    ObjectPool& pool = game.Service<ObjectPool>();
    for (IPoolable* coin : pool.GetAllActive(PoolTypeEnum::Coin))
        dynamic_cast<CoinScript*>(coin)->Deactivate();  // the stage's own coins are long gone in play
    // Replaces whatever the victory awarded: with the one ball launched below, the store must end
    // at 3.
    game.Profile().Mana = 2;

    // A late kill in the slow motion: its coins and gold are still on their way.
    CreatureKilledEvent kill;
    kill.GoldReward = 5;
    game.Service<GameEventBus>().Trigger(kill);
    auto* ball =
        dynamic_cast<ManaBallScript*>(pool.Fetch(PoolTypeEnum::ManaBall, game.UI()->ManaBallTemplate));
    // The ball is prepared by hand in place of one thrown by a kill; its holder is set before the
    // launch.
    ball->CameraHolder = game.Controller()->CameraManaHolder;
    ball->Launch();
    game.Tick(2);
    // The reward of 5 puts five coins in play. This is the starting point for the sum below, where
    // they pay 5 on top of the kill's own 5.
    ASSERT_EQ(pool.GetAllActive(PoolTypeEnum::Coin).size(), 5u);
    const int gold = game.Profile().Gold;

    game.Controller()->Restart();
    game.Tick(2);  // the way back waits a frame
    EXPECT_TRUE(pool.GetAllActive(PoolTypeEnum::Coin).empty());
    EXPECT_TRUE(pool.GetAllActive(PoolTypeEnum::ManaBall).empty());
    EXPECT_EQ(game.Profile().Gold, gold + 5 + 5) << "the kill's 5 and 1 for each coin in play";
    EXPECT_EQ(game.Store().GetInt("Gold"), gold + 10);
    EXPECT_EQ(game.Store().GetInt("Mana"), 3);
    EXPECT_TRUE(game.MenuShown());
    // Six more seconds would bring out any credit or coin that the restart paid but left running.
    game.Tick(60 * 6);
    EXPECT_EQ(game.Profile().Gold, gold + 10) << "nothing is paid twice";

    // A second restart, or a claim, from the menu does nothing.
    engine::Handle<GameController> flow(game.Controller());
    // A restart that went through would replace or reset the scene; the handle still being alive
    // shows that the controller stayed.
    flow->Restart();
    flow->ClaimChests();
    game.Tick(2);
    EXPECT_TRUE(flow);
    EXPECT_TRUE(game.MenuShown());
}

// The Continue button appears before the chest's result does, so the player can leave with a
// payment pending. The drop must still be paid, and its result box must not turn up over the menu.
TEST(OutcomeRestart, ContinuePressedWhileAnOpeningIsPendingPaysItAndLeavesNoResultBox) {
    OutcomeScenario game;
    game.StartStage();
    game.WinStage();
    ASSERT_TRUE(game.RunToSummary());
    ASSERT_FALSE(game.Profile().ChestsGained.empty());
    GameOverSummaryScript& summary = game.Summary();
    game.Click(summary.ClaimButton->GetGameObject());
    // The second press must neither skip the choice nor clear the chests away, which the loop
    // below checks.
    game.Click(summary.ClaimButton->GetGameObject());  // pressed twice
    ASSERT_TRUE(game.RunUntil([&] { return summary.CanClickChests(); }, 60 * 10));
    for (const auto& chest : game.Profile().ChestsGained)
        EXPECT_TRUE(chest && chest->GetGameObject().ActiveInHierarchy()) << "the chests stay to be chosen";

    UIChest& chosen = *game.Profile().ChestsGained.back();
    game.TapChest(chosen);
    ASSERT_TRUE(summary.SelectedChest);
    game.TapChest(chosen);  // a second tap is ignored
    ASSERT_TRUE(game.RunUntil([&] { return summary.ContinueButton->GetTransform().LocalScale().x > 0.99f; }));
    // The case under test exists only while this list holds something; if it were empty, the
    // checks after Continue would prove nothing.
    ASSERT_FALSE(game.Controller()->DropSequences.empty()) << "its result is still to come";
    const int gold = game.Profile().Gold;
    game.Click(*summary.ContinueButton);
    game.Tick();
    EXPECT_TRUE(game.Controller()->DropSequences.empty());
    EXPECT_EQ(game.Store().GetInt("Gold"), game.Profile().Gold);
    // Not a strict increase, since the chest may have held a skin card instead of gold.
    EXPECT_GE(game.Profile().Gold, gold);
    EXPECT_FALSE(summary.OverOverUICanvas->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(summary.ChestSummary->ActiveSelf());
    EXPECT_TRUE(game.MenuShown());
}

TEST(OutcomeDefeat, AVictoryReportedWhileTheCrystalShattersIsIgnored) {
    OutcomeScenario game;
    game.StartStage();
    game.Profile().TakeDamage(1e6f);
    // One frame lets the defeat begin before the victory is reported.
    game.Tick();
    game.Service<GameEventBus>().Trigger(StageDefeatedEvent{});
    EXPECT_EQ(game.Profile().Stage, 1);
    // No profile was prepared, so the key can appear only if the ignored victory saved its stage
    // advance.
    EXPECT_FALSE(game.Store().HasKey("Stage"));
    ASSERT_TRUE(game.RunToSummary(60 * 40));
    EXPECT_TRUE(game.UI()->DefeatAnimation->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game.UI()->VictoryAnimation->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace velmora::testing
