// The upgrade menu on the real game booted headless: opened from the main menu
// by a click, driven by clicks on its buttons, read as a player would read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "profile/SkillRepository.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

// Boots the game with a prepared profile store, drives the upgrade menu and compares its labels,
// materials and running sequences with the profile. Most scenarios share one path: the store is
// filled, the fixture runs to the idle main menu, a click opens the upgrade menu, and frames are
// ticked until the animation under test should be over. Purchases and combines change the profile
// at the click, while part of what is drawn follows later, so checks made before a Tick and after
// it prove different things. The waits are frame counts at sixty frames a second.
constexpr int OPEN_FRAMES = 62;         // the one-second roll-out
constexpr int CARDS_SHOWN_FRAMES = 90;  // the cards' staggered reveals after it
// At sixty frames a second this is 1.75 s; the crystal's wait below is about 2.3 s and the
// combine's about 4.2 s. They are upper bounds: a sequence made longer than its wait fails the "no
// longer active" checks.
constexpr int SPELL_EFFECT_FRAMES = 105;
constexpr int CRYSTAL_EFFECT_FRAMES = 140;
constexpr int COMBINE_FRAMES = 250;

class UpgradeMenu : public MenuScenario {
public:
    // The store callback goes to the base scenario, and the run to the idle main menu happens
    // here, so a test can click its first button as soon as the object exists.
    explicit UpgradeMenu(const std::function<void(engine::KeyValueStore&)>& prepare) : MenuScenario(prepare) {
        RunToIdleMenu();
    }

    UpgradeMenuController& Menu() { return *Controller()->UpgradeMenuController; }
    // The enum's value is used directly as the index, so SpellCards has to be filled in the order
    // of SkillEnum.
    SpellCard& Card(SkillEnum skill) { return *Menu().SpellCards[static_cast<size_t>(skill)]; }
    PlayerService& Profile() { return Service<PlayerService>(); }
    // Asks about the whole chain of parents, so an item switched on inside a closed menu is not
    // shown. A null object also counts as not shown.
    bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    template <class T>
    bool Shown(const engine::Handle<T>& item) {
        return item && item->GetGameObject().ActiveInHierarchy();
    }
    // For a handle to a GameObject this plain overload is preferred to the template above, which
    // would ask the object for a game object of its own.
    bool Shown(const engine::Handle<engine::GameObject>& object) { return Shown(object.Get()); }

    // Needs the main menu to be up and answering clicks. It waits 62 + 90 = 152 frames, so both
    // the roll-out and the card reveals are over when it returns.
    void Open() {
        ClickNamed("UpgradeButton");
        Tick(OPEN_FRAMES + CARDS_SHOWN_FRAMES);
    }
    // Searches below the given root alone, which is how one card's "BuyButton" is told from
    // another's. A failed assertion leaves this helper but not the calling test, which runs on.
    void ClickIn(const engine::GameObject& root, std::string_view name) {
        engine::GameObject* object = root.FindInDescendants(name);
        ASSERT_NE(object, nullptr) << name;
        Click(*object);
    }
};

// The values are captured by copy because the returned callback outlives this call. A fireball
// level of 0 is the locked state; keys not written here stay as the store has them.
auto WithProfile(int gold, int fireballLevel = 0) {
    return [gold, fireballLevel](engine::KeyValueStore& store) {
        store.SetInt(profile_keys::GOLD, gold);
        store.SetInt(profile_keys::SpellDamage(SkillEnum::FireBall), fireballLevel);
    };
}

// Needs no booted game, since FormatNumber is static. Groups are counted from the right and the
// sign stays on the leading one: -25000 gives "-25 000", while 999 gets no space.
TEST(UpgradeMenuTexts, NumbersAreGroupedByThousandsWithSpaces) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-25000, "-25 000"}};
    for (const auto& c : cases)
        EXPECT_EQ(SpellCard::FormatNumber(c.value), c.text) << c.value;
}

// Follows one purchase from end to end: locked card, payment, effect, unlocked card, then the
// skill's availability back in the main flow and the card's look on a second opening.
TEST(UpgradeMenuScenario, OpensFromTheMainMenuBuysTheFireballAndClosesWithItCastable) {
    UpgradeMenu game(WithProfile(5000));
    ASSERT_TRUE(game.booted);
    UpgradeMenuController& menu = game.Menu();
    // ActiveSelf reads the menu's own switch, so this holds whatever its parents are doing.
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());

    game.Open();
    ASSERT_TRUE(menu.GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(menu.Parchment->SizeDelta.x, menu.OpenWidth);
    EXPECT_EQ(menu.Parchment->GetTransform().LocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(menu.PlayerGold->Value, "5 000");

    // A locked card: "Unlock", no badge, greyed frame and picture, no shine.
    SpellCard& fireball = game.Card(SkillEnum::FireBall);
    EXPECT_EQ(fireball.UpgradeButtonText->Value, "Unlock");
    EXPECT_FALSE(game.Shown(fireball.LevelHolder));
    EXPECT_EQ(fireball.CardFrame->Material, engine::UIMaterialEnum::Disabled);
    // This pointer is read again after the purchase and after the reopening, so the card has to
    // restyle this same Image and not replace it.
    auto* picture = fireball.CardPicture()->GetComponent<engine::Image>();
    EXPECT_EQ(picture->Material, engine::UIMaterialEnum::Disabled);
    EXPECT_FALSE(picture->Shine);
    EXPECT_FLOAT_EQ(fireball.Card->Dissolve, 0.f);  // revealed

    // The price comes from the repository, so a new price table does not break the test as long as
    // level 1 costs no more than the 5000 gold given.
    int cost = game.Service<SkillRepository>().GetDamageUpgradeCost(SkillEnum::FireBall, 1);
    EXPECT_EQ(fireball.CostText->Value, SpellCard::FormatNumber(cost));
    game.ClickIn(fireball.GetGameObject(), "BuyButton");
    EXPECT_EQ(game.Profile().GetSkillDamageLevel(SkillEnum::FireBall), 1);
    EXPECT_EQ(game.Profile().Gold, 5000 - cost);
    EXPECT_EQ(menu.PlayerGold->Value, SpellCard::FormatNumber(5000 - cost));  // at once
    // Payment is already done here, but the effect has just begun; the card's unlocked look is
    // checked after it has ended.
    EXPECT_TRUE(fireball.UpgradeSequence.IsActive());

    game.Tick(SPELL_EFFECT_FRAMES);
    EXPECT_FALSE(fireball.UpgradeSequence.IsActive());
    EXPECT_EQ(fireball.UpgradeButtonText->Value, "Upgrade");
    EXPECT_TRUE(game.Shown(fireball.LevelHolder));
    EXPECT_EQ(fireball.LevelText->Value, "1");
    EXPECT_EQ(fireball.CardFrame->Material, engine::UIMaterialEnum::Normal);
    EXPECT_TRUE(picture->Shine);
    EXPECT_EQ(picture->Material, engine::UIMaterialEnum::Normal) << "the picture is no longer grey";
    // With level 1 owned, the price on the card has to move on to that of level 2.
    int nextCost = game.Service<SkillRepository>().GetDamageUpgradeCost(SkillEnum::FireBall, 2);
    EXPECT_EQ(fireball.CostText->Value, SpellCard::FormatNumber(nextCost));

    game.Click(menu.CloseButton->GetGameObject());
    game.Tick(OPEN_FRAMES);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
    ASSERT_TRUE(game.MenuShown());
    game.Tick(OPEN_FRAMES);  // the main menu slides back; its start button answers again

    GameController& flow = *game.Controller();
    // The flow is told directly to work out its locks again, so the new level is checked both in
    // its availability list and on the lock object in the UI.
    flow.UpdateSkillLocks();
    EXPECT_TRUE(flow.SkillsAvailable[static_cast<size_t>(SkillEnum::FireBall)]);
    EXPECT_FALSE(game.UI()->SkillLocks[1]->GetGameObject().ActiveSelf());

    // Opened again, the card keeps its unlocked look.
    game.Open();
    ASSERT_TRUE(menu.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(fireball.UpgradeButtonText->Value, "Upgrade");
    EXPECT_EQ(fireball.CardFrame->Material, engine::UIMaterialEnum::Normal);
    EXPECT_EQ(picture->Material, engine::UIMaterialEnum::Normal);
    EXPECT_TRUE(picture->Shine);
}

TEST(UpgradeMenuScenario, ASpellLevelIsRefusedWithoutEnoughGold) {
    UpgradeMenu game(WithProfile(0));
    game.Open();
    SpellCard& fireball = game.Card(SkillEnum::FireBall);
    EXPECT_EQ(fireball.UpgradeButton->Material, engine::UIMaterialEnum::Disabled);

    // The button is drawn disabled but is still clicked, so the purchase itself has to refuse:
    // level, gold, sequence and caption must all stay as they were.
    game.ClickIn(fireball.GetGameObject(), "BuyButton");
    EXPECT_EQ(game.Profile().GetSkillDamageLevel(SkillEnum::FireBall), 0);
    EXPECT_EQ(game.Profile().Gold, 0);
    EXPECT_FALSE(fireball.UpgradeSequence.IsActive());
    EXPECT_EQ(fireball.UpgradeButtonText->Value, "Unlock");
}

// Starts at level 1 with plenty of gold, so two purchases lead to level 3. No frame is ticked
// between the clicks, which guarantees that the second finds the first effect still running.
TEST(UpgradeMenuScenario, BuyingTwiceQuicklyFinishesTheFirstLevelUpBeforeTheSecond) {
    UpgradeMenu game(WithProfile(100000, 1));
    game.Open();
    SpellCard& fireball = game.Card(SkillEnum::FireBall);
    // Has to exist before the clicks to catch what they log. The two messages are matched by their
    // wording, so rewording them in the card breaks this test.
    engine::LogCapture log;
    game.ClickIn(fireball.GetGameObject(), "BuyButton");
    game.ClickIn(fireball.GetGameObject(), "BuyButton");
    EXPECT_TRUE(log.Contains("Completing spell sequence"));
    EXPECT_TRUE(log.Contains("Invoking spell callback"));
    // The second purchase found the first level-up running and finished it at once.
    EXPECT_EQ(fireball.LevelText->Value, "3");
    // This is the second purchase's own effect: the label already reads 3 while it plays.
    EXPECT_TRUE(fireball.UpgradeSequence.IsActive());
    game.Tick(SPELL_EFFECT_FRAMES);
    EXPECT_FALSE(fireball.UpgradeSequence.IsActive());
    EXPECT_EQ(game.Profile().GetSkillDamageLevel(SkillEnum::FireBall), 3);
}

// Tries both sides of the boundary, one gold short and the exact price, each in a freshly booted
// game. Health starts at level 1, so the price and the offered value are those of level 2.
TEST(UpgradeMenuScenario, MaxHealthIsOfferedFromItsExactPrice) {
    int price = PlayerService::GetHpUpgradeCost(2);
    for (int gold : {price - 1, price}) {
        UpgradeMenu game(WithProfile(gold));
        game.Open();
        UpgradeMenuController& menu = game.Menu();
        bool affordable = gold >= price;
        EXPECT_EQ(game.Shown(menu.NextHealthText), affordable) << gold;
        EXPECT_EQ(game.Shown(menu.HealthUpgradeArrows), affordable) << gold;
        EXPECT_EQ(menu.HealthUpgradeButton->Material,
                  affordable ? engine::UIMaterialEnum::Normal : engine::UIMaterialEnum::Disabled)
            << gold;
        // The next value is read only when offered; one gold short, its text is hidden and its
        // content does not matter.
        if (affordable) {
            EXPECT_EQ(menu.NextHealthText->Value, std::to_string(PlayerService::GetMaxHp(2)));
        }
        EXPECT_EQ(menu.CurrentHealthText->Value, "100");
        EXPECT_EQ(menu.HealthUpgradeCostText->Value, SpellCard::FormatNumber(price));

        game.ClickIn(menu.GetGameObject(), "HealthUpgradeButton");
        EXPECT_EQ(game.Profile().MaxHpLevel, affordable ? 2 : 1) << gold;
        // Paying the exact price leaves 0, while a refused click leaves the whole amount.
        EXPECT_EQ(game.Profile().Gold, affordable ? 0 : gold) << gold;
        EXPECT_EQ(menu.ShowCrystalSequence.IsActive(), affordable);
        // The wait is made in the refused case too, so a late change to the level or the health
        // would also be caught.
        game.Tick(CRYSTAL_EFFECT_FRAMES);
        EXPECT_EQ(menu.CrystalLevelText->Value, affordable ? "2" : "1") << gold;
        EXPECT_EQ(menu.CurrentHealthText->Value, std::to_string(PlayerService::GetMaxHp(affordable ? 2 : 1)));
        // The card rests mirrored, with x at -1. A purchase has to bring it back to that pose, and
        // a refusal must leave it there.
        EXPECT_EQ(menu.CrystalCard->GetTransform().LocalScale(), glm::vec3(-1.f, 1.f, 1.f));
    }
}

// Puts a spell with exactly enough fragments beside a crystal with too few, so the ready and the
// waiting looks are read from the same opened menu.
TEST(UpgradeMenuScenario, HundredFragmentsCombineIntoTheBonus) {
    UpgradeMenu game([](engine::KeyValueStore& store) {
        store.SetInt(profile_keys::SpellCardFragments(SkillEnum::MagicMissile), 100);
        store.SetInt(profile_keys::CRYSTAL_CARD_FRAGMENTS, 40);
    });
    game.Open();
    UpgradeMenuController& menu = game.Menu();
    SpellCard& missile = game.Card(SkillEnum::MagicMissile);
    EXPECT_EQ(missile.CombineCount->Value, "100/100");
    EXPECT_EQ(missile.CombineCount->Color, SpellCard::COMBINE_READY_COLOR);
    EXPECT_TRUE(game.Shown(missile.CombineButton));
    EXPECT_FALSE(game.Shown(missile.CombineInstructions));
    // The crystal, short of a hundred, shows its hint and no button.
    EXPECT_EQ(menu.CrystalCombineCountText->Value, "40/100");
    EXPECT_FALSE(game.Shown(menu.CrystalCombineButton));
    EXPECT_TRUE(game.Shown(menu.CrystalCombineInstructions));

    game.ClickIn(missile.GetGameObject(), "CombineButton");
    // The exchange is complete at the click: 100 fragments become 0 and one bonus is recorded
    // before the animation has run.
    EXPECT_EQ(game.Profile().GetSpellBonusUnlock(SkillEnum::MagicMissile), 1);
    EXPECT_EQ(game.Profile().GetSpellFragments(SkillEnum::MagicMissile), 0);
    ASSERT_TRUE(menu.CombineSequence.IsActive());
    EXPECT_TRUE(game.Shown(menu.CombineAnimationHolder));
    EXPECT_EQ(menu.CombineCardHolder->GetTransform().ChildCount(), 1);  // only the copy is seen
    // The original picture is disabled during the flight, or the card would be seen twice: in its
    // place and as the copy in the holder.
    EXPECT_FALSE(missile.CardPicture()->GetComponent<engine::Image>()->Enabled());

    // Closing the menu meanwhile lets the combine run to its end.
    game.Controller()->HideUpgradeMenu();
    game.Tick(OPEN_FRAMES);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
    // The sequence must not depend on the menu being active. After 62 frames the menu is off and
    // the combine still runs; the remaining 250 - 62 = 188 frames finish it.
    EXPECT_TRUE(menu.CombineSequence.IsActive());
    game.Tick(COMBINE_FRAMES - OPEN_FRAMES);
    EXPECT_FALSE(menu.CombineSequence.IsActive());
    EXPECT_FALSE(menu.CombineAnimationHolder->ActiveSelf());
    EXPECT_EQ(menu.CombineCardHolder->GetTransform().ChildCount(), 0);
    // The end of the sequence has to undo its own setup: the copy is gone from the holder and the
    // original is drawn again, even with the menu closed.
    EXPECT_TRUE(missile.CardPicture()->GetComponent<engine::Image>()->Enabled());
    // The refill at the end (the menu is closed by now, so its own switches are read).
    EXPECT_TRUE(missile.CombineBonus->GetGameObject().ActiveSelf());
    EXPECT_FALSE(missile.CombineCount->GetGameObject().ActiveSelf());
    EXPECT_FALSE(missile.CombineButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(missile.CombineInstructions->GetGameObject().ActiveSelf());
}

TEST(UpgradeMenuScenario, HundredCrystalFragmentsCombineIntoTheCrystalBadge) {
    UpgradeMenu game(
        [](engine::KeyValueStore& store) { store.SetInt(profile_keys::CRYSTAL_CARD_FRAGMENTS, 100); });
    game.Open();
    UpgradeMenuController& menu = game.Menu();
    EXPECT_EQ(menu.CrystalCombineCountText->Value, "100/100");
    EXPECT_EQ(menu.CrystalCombineCountText->Color, SpellCard::COMBINE_READY_COLOR);
    EXPECT_TRUE(game.Shown(menu.CrystalCombineButton));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineInstructions));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineBonus));

    game.Click(*menu.CrystalCombineButton);
    EXPECT_EQ(game.Profile().CrystalBonusUnlocks, 1);
    EXPECT_EQ(game.Profile().CrystalCardFragments, 0);
    // The store is read as well as the profile, so the bonus has to be written at the click and
    // not when the animation ends.
    EXPECT_EQ(game.Store().GetInt(profile_keys::CRYSTAL_BONUS_UNLOCKS), 1);
    ASSERT_TRUE(menu.CombineSequence.IsActive());
    EXPECT_FALSE(menu.CrystalCard->Enabled()) << "only the flying copy is seen";

    game.Tick(COMBINE_FRAMES);
    EXPECT_FALSE(menu.CombineSequence.IsActive());
    EXPECT_TRUE(menu.CrystalCard->Enabled());
    EXPECT_EQ(menu.CombineCardHolder->GetTransform().ChildCount(), 0);
    // The menu is still open here, so real visibility is checked. Once the badge is owned, the
    // count, the button and the hint all give way to it.
    EXPECT_TRUE(game.Shown(menu.CrystalCombineBonus));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineCountText));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineButton));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineInstructions));

    // Closed and opened again from the main menu, the badge stays.
    game.Controller()->HideUpgradeMenu();
    // Waits for the roll-up and then for the main menu's slide, because Open has to click a button
    // of the main menu.
    game.Tick(OPEN_FRAMES + SLIDE_FRAMES);
    ASSERT_FALSE(menu.GetGameObject().ActiveSelf());
    game.Open();
    EXPECT_TRUE(game.Shown(menu.CrystalCombineBonus));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineCountText));
    EXPECT_FALSE(game.Shown(menu.CrystalCombineButton));
}

// The new opening arrives a third of a second into the closing. The close has to be finished
// first; if it ended later, it would switch off the menu just opened.
TEST(UpgradeMenuScenario, OpenedAgainWhileClosingItFinishesTheCloseAndStaysOpen) {
    UpgradeMenu game(WithProfile(0));
    game.Open();
    UpgradeMenuController& menu = game.Menu();
    game.Controller()->HideUpgradeMenu();
    game.Tick(20);
    ASSERT_TRUE(menu.ScrollSequence.IsActive()) << "still rolling up";
    game.Controller()->ShowUpgradeMenu();
    EXPECT_TRUE(menu.GetGameObject().ActiveSelf());
    // A leftover close would have ended within this wait, so the menu still being active
    // afterwards shows that none was pending.
    game.Tick(OPEN_FRAMES);
    EXPECT_TRUE(menu.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(menu.Parchment->SizeDelta.x, menu.OpenWidth);
    EXPECT_EQ(menu.Parchment->GetTransform().LocalPosition(), glm::vec3(0.f));
}

// Calls ShowCrystal directly and follows Dissolve from 1, hidden, to 0, revealed, checking the
// shape of the curve as well as its ends.
TEST(UpgradeMenuScenario, TheCrystalRevealDissolvesWithInOutCubicEasing) {
    UpgradeMenu game(WithProfile(0));
    game.Open();
    UpgradeMenuController& menu = game.Menu();
    engine::Image& card = *menu.CrystalCard;
    menu.ShowCrystal();
    EXPECT_FLOAT_EQ(card.Dissolve, 1.f);

    // Frame by frame from the first one that moves: after k more frames the
    // dissolve's clock stands between k and k + 1 frames into its half second.
    constexpr float DISSOLVE_FRAMES = 30.f;
    int frames = 0;
    // Waits for the first change instead of counting frames. The delay is about 15 frames, so the
    // limit of 60 only stops a reveal that never starts.
    while (card.Dissolve >= 1.f && frames++ < 60)
        game.Tick();
    ASSERT_LT(card.Dissolve, 1.f) << "the reveal should have begun after its quarter second";
    for (int k = 0; card.Dissolve > 0.f && k < 40; ++k) {
        // One frame further along the curve means a lower dissolve, so this is the lower bound. At
        // k = 14 the value must lie between 0.5 (clock at 15/30) and about 0.593 (14/30). The min
        // keeps the clock from passing the end.
        float early =
            1.f - engine::Evaluate(engine::Ease::InOutCubic, std::min(1.f, (k + 1) / DISSOLVE_FRAMES));
        float late = 1.f - engine::Evaluate(engine::Ease::InOutCubic, k / DISSOLVE_FRAMES);
        EXPECT_GE(card.Dissolve, early - 1e-3f) << "frame " << k;
        EXPECT_LE(card.Dissolve, late + 1e-3f) << "frame " << k;
        game.Tick();
    }
    // Also catches a dissolve still unfinished when the loop reaches its limit of 40 frames.
    EXPECT_FLOAT_EQ(card.Dissolve, 0.f);
}

TEST(UpgradeMenuScenario, ArrowsSwitchTabsAndShowOnlyTheWayBack) {
    UpgradeMenu game(WithProfile(0));
    UpgradeMenuController& menu = game.Menu();
    game.ClickNamed("UpgradeButton");
    game.Tick(20);  // still opening: the arrow finishes the opening first
    menu.PressRightButton();
    // Read before any further tick: the parchment must already be at its open position, so the
    // interrupted opening was completed inside the button call.
    EXPECT_EQ(menu.Parchment->GetTransform().LocalPosition(), glm::vec3(0.f));
    game.Tick(OPEN_FRAMES + CARDS_SHOWN_FRAMES);
    EXPECT_EQ(menu.Tab, UpgradeMenuTabEnum::Spells2);
    EXPECT_FALSE(game.Shown(menu.Tabs[0]));
    EXPECT_TRUE(game.Shown(menu.Tabs[1]));
    EXPECT_TRUE(game.Shown(menu.LeftButton));
    EXPECT_FALSE(game.Shown(menu.RightButton));

    game.Click(*menu.LeftButton);
    // After 35 frames the tab has changed but the parchment is still unrolling, so both arrows are
    // hidden; the right one returns once it is open.
    game.Tick(35);  // past the roll-up, into the unrolling
    EXPECT_EQ(menu.Tab, UpgradeMenuTabEnum::Spells1);
    EXPECT_TRUE(game.Shown(menu.Tabs[0]));
    // Only the open tab's cards are revealed.
    EXPECT_TRUE(game.Card(SkillEnum::MagicMissile).ShowSequence.IsActive());
    EXPECT_FALSE(game.Card(SkillEnum::MagicSpear).ShowSequence.IsActive());
    EXPECT_FALSE(game.Shown(menu.LeftButton));
    EXPECT_FALSE(game.Shown(menu.RightButton));
    game.Tick(OPEN_FRAMES);
    EXPECT_FALSE(game.Shown(menu.LeftButton));
    EXPECT_TRUE(game.Shown(menu.RightButton));
}

// The cases fit ten gold per stage against the best stage gold rounded down to tens, the larger
// one winning: 30 with nothing stored, 140 over 30, and 200 over 140.
TEST(UpgradeMenuScenario, TheVideoRewardFollowsTheStageAndTheBestStageGold) {
    const struct {
        int stage;
        int topGold;  // 0: none stored
        int reward;
    } cases[] = {{3, 0, 30}, {3, 147, 140}, {20, 147, 200}};
    for (const auto& c : cases) {
        UpgradeMenu game([&c](engine::KeyValueStore& store) {
            store.SetInt(profile_keys::STAGE, c.stage);
            // The key is left out when the case has no best gold, so the first case tests a
            // missing entry and not a stored zero.
            if (c.topGold) store.SetInt(profile_keys::TOP_GOLD, c.topGold);
        });
        UpgradeMenuController& menu = game.Menu();
        EXPECT_EQ(menu.AdRewardGold(), c.reward) << c.stage << " " << c.topGold;
        int gold = game.Profile().Gold;
        // A skipped video pays nothing. Both results go to the same object in turn, so the
        // finished one has to add the reward exactly once, in the profile and in the store.
        menu.RewardedVideoResult(ShowResultEnum::Skipped);
        EXPECT_EQ(game.Profile().Gold, gold);
        menu.RewardedVideoResult(ShowResultEnum::Finished);
        EXPECT_EQ(game.Profile().Gold, gold + c.reward);
        EXPECT_EQ(game.Store().GetInt(profile_keys::GOLD), gold + c.reward);
    }
}

}  // namespace
}  // namespace velmora::testing
