// The chests of a stage in the booted game: dropped chests settle into the HUD
// slots in drop order (a fourth vanishes), and an opened chest's content is
// settled and paid by the Part's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/GameScenes.h"
#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "loot/ChestCoin3D.h"
#include "loot/ChestMana3D.h"
#include "loot/DropChest.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "loot/UIChestSlot.h"
#include "profile/SkinStore.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

TEST(ChestSlots, FillInDropOrderAndAFourthChestVanishesAtOnce) {
    OutcomeScenario game;
    game.StartStage();
    GameController& flow = *game.Controller();
    engine::Container& container =
        *game.World().GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE)->GetContainer();
    // Handles and not raw pointers, because the chests are destroyed during the test. A handle
    // turns false once its object is gone and can still be asked.
    std::vector<engine::Handle<engine::GameObject>> dropped;
    // The template index runs 0, 1, 2, 0, so the fourth chest is made from the first template
    // again. It is refused for want of a slot, not for its kind.
    for (int i = 0; i < 4; ++i) {
        // Two chests within half a second, then two more.
        engine::GameObject* chest =
            container.Instantiate(game.Waves().DropChests[static_cast<size_t>(i % 3)], nullptr);
        // The chests stand at x = -3, -1, 1 and 3, two units apart.
        chest->GetTransform().SetPosition({-3.f + 2.f * static_cast<float>(i), 1.f, 12.f});
        dropped.emplace_back(chest);
        game.Tick(i == 0 ? 12 : 6);
    }
    // Only 30 frames have run, 12 + 3 * 6. A chest counts as gained when it is captured, well
    // before it settles in its slot.
    EXPECT_EQ(game.Profile().ChestsGained.size(), 3u);
    EXPECT_FALSE(dropped[3]) << "all slots taken: the fourth chest is gone";
    for (const auto& chest : game.Profile().ChestsGained)
        EXPECT_FALSE(chest->GetGameObject().ActiveSelf()) << "the summary's copies wait switched off";

    game.Tick(60);  // each captured chest hangs in front of the camera, on its own anchor
    for (int i = 0; i < 3; ++i) {
        // An assertion that stops the test, because the next check dereferences the handle.
        ASSERT_TRUE(dropped[static_cast<size_t>(i)]);
        EXPECT_TRUE(dropped[static_cast<size_t>(i)]->GetTransform().Parent() ==
                    &flow.CameraChestHolders[static_cast<size_t>(i)]->GetTransform());
    }
    game.Tick(60 * 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(dropped[static_cast<size_t>(i)]) << "settled into its slot and gone";
        UIChestSlot& slot = *game.UI()->ChestSlots[static_cast<size_t>(i)];
        EXPECT_TRUE(slot.ChestIcon->GetGameObject().ActiveSelf());
        // Slot i must show the icon of the i-th chest gained. This is the check of drop order:
        // three filled slots alone would not prove it.
        EXPECT_EQ(slot.ChestIcon->Sprite, game.Profile().ChestsGained[static_cast<size_t>(i)]->Icon);
    }
}

TEST(ChestSlots, AfterADefeatTheClaimReloadsWithoutOpeningTheChestsGained) {
    // Starting from stage 2 with some gold lets the end of the test tell a kept stage from one
    // that was advanced or reset.
    OutcomeScenario game([](engine::KeyValueStore& store) {
        store.SetInt("Stage", 2);
        store.SetInt("Gold", 40);
    });
    game.StartStage();
    engine::Container& container =
        *game.World().GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE)->GetContainer();
    container.Instantiate(game.Waves().DropChests[0], nullptr)->GetTransform().SetPosition({0.f, 1.f, 12.f});
    // Three seconds, long enough for the chest to be captured and to settle into its slot, which
    // the two assertions below require.
    game.Tick(60 * 3);
    ASSERT_EQ(game.Profile().ChestsGained.size(), 1u);
    ASSERT_TRUE(game.UI()->ChestSlots[0]->ChestIcon->GetGameObject().ActiveSelf());

    game.Profile().TakeDamage(1e6f);
    ASSERT_TRUE(game.RunToSummary(60 * 40));
    // Taken before the claim to detect the reload: the old controller dies with its scene and the
    // handle turns false, where a raw pointer would dangle.
    engine::Handle<GameController> flow(game.Controller());
    ASSERT_TRUE(flow->GameOvered);
    // Read after the summary has appeared and before the click, so that any gold paid by the claim
    // itself would show as a difference.
    const int gold = game.Profile().Gold;
    game.Click(game.Summary().ClaimButton->GetGameObject());
    game.Tick(3);
    EXPECT_FALSE(flow) << "the gameplay scene was loaded again, with no chest offered";

    game.RunToMenu();
    ASSERT_TRUE(game.MenuShown());
    EXPECT_TRUE(game.Profile().ChestsGained.empty());
    EXPECT_FALSE(game.UI()->ChestSlots[0]->ChestIcon->GetGameObject().ActiveSelf());
    EXPECT_EQ(game.Profile().Gold, gold);
    EXPECT_EQ(game.Store().GetInt("Stage"), 2);
}

// ---- what an opened chest gives --------------------------------------------------

struct OpeningCase {
    const char* Name;
    int Stage;
    int Mana;
    bool EverySkinGathered;
    bool EveryBonusUnlocked;
    // Drawn is the kind the event carries when it is raised, and Paid the kind it must carry once
    // the listeners have settled it.
    ChestDropTypeEnum Drawn;
    ChestDropTypeEnum Paid;
    int Gold;  // gold paid
};

class ChestOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ChestOpening, SettlesTheKindAndPaysItsContent) {
    const OpeningCase& c = GetParam();
    OutcomeScenario game;
    game.RunToMenu();
    PlayerService& profile = game.Profile();
    // Set once the menu shows, after the boot's profile job has run, so the boot does not
    // overwrite the values of the case.
    profile.Stage = c.Stage;
    profile.Mana = c.Mana;
    if (c.EverySkinGathered)
        for (auto& [skin, unlocked] : profile.MagicMissileSkinUnlocks)
            unlocked = true;
    if (c.EveryBonusUnlocked)
        for (auto& [skill, bonus] : profile.SpellBonusUnlocks)
            bonus = 1;
    // A tenth of 95 is 9.5 and pays 9. The doubled payment is 18 and not 19, so the tenth is cut
    // to a whole number before it is doubled.
    game.Waves().GoldForStage = 95;
    const int gold = profile.Gold;
    // Cards are totalled over all skins and all skills, because the case does not say which one is
    // drawn. Only the growth of the totals is compared.
    int skinCards = 0, spellFragments = 0;
    for (auto& [skin, cards] : profile.MagicMissileSkinCards)
        skinCards += cards;
    for (auto& [skill, fragments] : profile.SpellCardFragments)
        spellFragments += fragments;

    // A bare object takes the place of the chest: the event needs just a transform to spawn the
    // piece from. At a height of 500 it is well away from the stage.
    engine::GameObject* opened = game.World().CreateGameObject("OpenedChest");
    opened->GetTransform().SetPosition({0.f, 500.f, 9.f});
    ChestOpenedEvent e;
    e.DropType = c.Drawn;
    e.ChestTrans = &opened->GetTransform();
    // The event is passed as a named object and the listeners run inside the call, so the
    // rewritten kind can be read as soon as it returns, before any frame.
    game.Service<GameEventBus>().Trigger(e);
    EXPECT_EQ(e.DropType, c.Paid) << "rewritten in place for the listeners after";
    game.Tick();

    EXPECT_EQ(profile.Gold, gold + c.Gold);
    if (c.Gold > 0) {
        EXPECT_EQ(game.Store().GetInt("Gold"), profile.Gold);
    }
    int skinCardsNow = 0, spellFragmentsNow = 0;
    for (auto& [skin, cards] : profile.MagicMissileSkinCards)
        skinCardsNow += cards;
    for (auto& [skill, fragments] : profile.SpellCardFragments)
        spellFragmentsNow += fragments;
    // Exactly one card of the paid kind and none of the other, so a card that turned into gold
    // must not be counted as well.
    EXPECT_EQ(skinCardsNow - skinCards, c.Paid == ChestDropTypeEnum::SkinCard ? 1 : 0);
    EXPECT_EQ(spellFragmentsNow - spellFragments, c.Paid == ChestDropTypeEnum::SkillCard ? 1 : 0);
    if (c.Paid == ChestDropTypeEnum::Mana) {
        // With no mana the gain is 1 to 7. At 7 the bounds meet at 8: at least 7 + 1, at most
        // max(7, 8).
        EXPECT_GE(profile.Mana, c.Mana + 1);
        EXPECT_LE(profile.Mana, std::max(7, c.Mana + 1)) << "1 to 7 - Mana points";
        EXPECT_EQ(game.Store().GetInt("Mana"), profile.Mana);
    } else {
        EXPECT_EQ(profile.Mana, c.Mana);
    }

    // The piece rises from the chest, 0.1 above it (the mana with its copies around it).
    ASSERT_EQ(opened->GetTransform().ChildCount(),
              c.Paid == ChestDropTypeEnum::Mana ? 1 + ChestMana3D::COPIES : 1);
    engine::GameObject& piece = opened->GetTransform().GetChild(0)->GetGameObject();
    // The tolerance covers the little that the piece has risen in the one frame since it was
    // spawned.
    EXPECT_NEAR(piece.GetTransform().Position().y, 500.1f, 0.02f);
    switch (c.Paid) {
        case ChestDropTypeEnum::Gold:
            EXPECT_NE(piece.GetComponent<ChestCoin3D>(), nullptr);
            break;
        case ChestDropTypeEnum::SkinCard:
            EXPECT_NE(piece.GetComponent<SkinCard3D>(), nullptr);
            break;
        case ChestDropTypeEnum::Mana:
            EXPECT_NE(piece.GetComponent<ChestMana3D>(), nullptr);
            break;
        case ChestDropTypeEnum::SkillCard:
            EXPECT_NE(piece.GetComponent<SkillCard3D>(), nullptr);
            break;
    }
    if (auto* card = piece.GetComponent<SkinCard3D>()) {
        // The text is read a frame later, after the card has had an update to fill it in.
        game.Tick();
        EXPECT_FALSE(card->NameText->Value.empty()) << "the card shows its skin";
    }

    // Two seconds later the summary shows what it gave.
    GameOverSummaryScript& summary = game.Summary();
    // Two seconds and two frames more, so the check does not depend on the exact frame in which
    // the sequence ends.
    game.Tick(60 * 2 + 2);
    if (c.Paid == ChestDropTypeEnum::Gold) {
        EXPECT_TRUE(summary.ChestSummaryGoldHolder->ActiveSelf());
        EXPECT_EQ(summary.ChestSummaryGoldText->Value, std::to_string(c.Gold));
    } else if (c.Paid == ChestDropTypeEnum::Mana) {
        EXPECT_TRUE(summary.ChestSummaryManaHolder->ActiveSelf());
        // The summary shows what was gained, not the new total: the mana now less the mana the
        // case began with.
        EXPECT_EQ(summary.ChestSummaryManaText->Value, std::to_string(profile.Mana - c.Mana));
    } else {
        EXPECT_FALSE(summary.ChestSummaryGoldHolder->ActiveSelf());
        EXPECT_FALSE(summary.ChestSummaryManaHolder->ActiveSelf());
    }
    // A card says what it is: a line in the chest summary, over its panel.
    ASSERT_TRUE(summary.ChestSummaryCardText);
    const bool card = c.Paid == ChestDropTypeEnum::SkinCard || c.Paid == ChestDropTypeEnum::SkillCard;
    EXPECT_EQ(summary.ChestSummaryCardText->GetGameObject().ActiveSelf(), card);
    EXPECT_TRUE(summary.ChestSummaryBackground->Enabled()) << "the line stands on the summary's panel";
    if (auto* skin = piece.GetComponent<SkinCard3D>()) {
        EXPECT_EQ(summary.ChestSummaryCardText->Value, skin->Skin.DisplayName + " skin card");
    }
    if (c.Paid == ChestDropTypeEnum::SkillCard) {
        // The skill is not known to the case, so only the fixed ending of the line is looked for,
        // and the whole text is printed on a failure.
        EXPECT_NE(summary.ChestSummaryCardText->Value.find(" card fragment"), std::string::npos)
            << summary.ChestSummaryCardText->Value;
    }
    EXPECT_TRUE(summary.ChestSummary->ActiveSelf());
    // A finished sequence has to take itself off the controller's list.
    EXPECT_TRUE(game.Controller()->DropSequences.empty());
}

using K = ChestDropTypeEnum;
// The rows pin the edges of the rules: 7 mana still takes one point while 8 turns into gold, and
// the first stage gives a skin card whatever was drawn, or double gold when no skin is left. The
// names become parts of test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChestOpening,
    ::testing::Values(
        OpeningCase{"GoldIsATenthOfTheStageGold", 4, 3, false, false, K::Gold, K::Gold, 9},
        OpeningCase{"SkinCard", 4, 3, false, false, K::SkinCard, K::SkinCard, 0},
        OpeningCase{"SkinCardWithEverySkinGatheredPaysDoubleGold", 4, 3, true, false, K::SkinCard, K::Gold,
                    18},
        OpeningCase{"SpellCard", 4, 3, false, false, K::SkillCard, K::SkillCard, 0},
        OpeningCase{"SpellCardWithEveryBonusPaysGold", 4, 3, false, true, K::SkillCard, K::Gold, 9},
        OpeningCase{"ManaAtFullPaysGold", 4, 8, false, false, K::Mana, K::Gold, 9},
        OpeningCase{"ManaAtSevenGivesOne", 4, 7, false, false, K::Mana, K::Mana, 0},
        OpeningCase{"ManaAtNone", 4, 0, false, false, K::Mana, K::Mana, 0},
        OpeningCase{"FirstStageAlwaysASkinCard", 1, 3, false, false, K::Gold, K::SkinCard, 0},
        OpeningCase{"FirstStageWithNoSkinLeftPaysDoubleGold", 1, 3, true, false, K::Mana, K::Gold, 18}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velmora::testing
