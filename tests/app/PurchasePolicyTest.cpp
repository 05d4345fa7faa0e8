// What the bot buys between stages: the best gain per gold it can afford, with
// gold kept back for a far better purchase it cannot afford yet.
#include <gtest/gtest.h>

#include "app/PurchasePolicy.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"

namespace velmora {
namespace {

ShopView Fresh(int gold) {
    ShopView view;
    view.Gold = gold;
    return view;
}

TEST(PurchasePolicy, BuysOnlyWhatItCanAffordAndWhatItBoughtIsPaidFor) {
    PurchasePolicy policy;
    SkillRepository skills;
    ShopView view = Fresh(100000);
    // Spending down a large purse: every step is affordable, paid, and raises a level.
    int bought = 0;
    while (bought < 50) {
        PurchasePolicy::Choice choice = policy.Next(view);
        if (!choice.Buy) break;
        const Purchase& p = *choice.Buy;
        ASSERT_LE(p.Cost, view.Gold);
        int expected = p.MaxHealth ? PlayerService::GetHpUpgradeCost(p.Level)
                                   : skills.GetDamageUpgradeCost(p.Skill, p.Level);
        EXPECT_EQ(p.Cost, expected) << p.Name();
        ShopView after = PurchasePolicy::After(view, p);
        EXPECT_EQ(after.Gold, view.Gold - p.Cost);
        if (!p.MaxHealth) {
            EXPECT_EQ(after.SpellLevels[static_cast<size_t>(p.Skill)], p.Level);
        }
        view = after;
        ++bought;
    }
    EXPECT_GT(bought, 3);
    // A large purse unlocks the other spells: they add the most damage per gold.
    for (int s = 1; s < SKILL_COUNT; ++s)
        EXPECT_GE(view.SpellLevels[static_cast<size_t>(s)], 1) << "spell " << s << " was never unlocked";
}

TEST(PurchasePolicy, KeepsTheGoldForAFarBetterPurchaseItCannotAffordYet) {
    PurchasePolicy policy;
    // The best option of a fresh profile, and a purse just short of it.
    std::vector<Purchase> options = policy.Options(Fresh(0));
    const Purchase* best = &options.front();
    for (const Purchase& p : options)
        if (p.Score > best->Score) best = &p;
    ASSERT_GT(best->Cost, 1);
    PurchasePolicy::Choice choice = policy.Next(Fresh(best->Cost - 1));
    if (choice.Buy) {
        // What it does buy meanwhile scores at least half the best.
        EXPECT_GE(choice.Buy->Score, PurchasePolicy::RESERVE_SHARE * best->Score) << choice.Buy->Name();
    } else {
        ASSERT_TRUE(choice.SaveFor);
        EXPECT_EQ(choice.SaveFor->Name(), best->Name());
    }
    // With the price in hand it buys the best.
    choice = policy.Next(Fresh(best->Cost));
    ASSERT_TRUE(choice.Buy);
    EXPECT_EQ(choice.Buy->Name(), best->Name());
}

TEST(PurchasePolicy, WeighsHealthByHowMuchTheLastStageTook) {
    PurchasePolicy policy;
    struct Case {
        float HealthLeft;
        bool Lost;
        bool HealthCounts;
    };
    for (Case c : {Case{1.f, false, false}, Case{0.5f, false, true}, Case{0.f, true, true}}) {
        ShopView view = Fresh(0);
        view.LastHealthLeft = c.HealthLeft;
        view.LastStageLost = c.Lost;
        std::vector<Purchase> options = policy.Options(view);
        const Purchase& health = options.back();
        ASSERT_TRUE(health.MaxHealth);
        EXPECT_EQ(health.Score > 0.0, c.HealthCounts) << "health left " << c.HealthLeft;
    }
    // A defeat weighs it more than a close win.
    ShopView close = Fresh(0), lost = Fresh(0);
    close.LastHealthLeft = 0.5f;
    lost.LastStageLost = true;
    lost.LastHealthLeft = 0.f;
    EXPECT_GT(policy.Options(lost).back().Score, policy.Options(close).back().Score);
}

TEST(PurchasePolicy, NamesPurchasesForTheLogAndTheStageLine) {
    Purchase spell;
    spell.Skill = SkillEnum::MagicSpear;
    spell.Level = 2;
    Purchase health;
    health.MaxHealth = true;
    health.Level = 3;
    EXPECT_EQ(spell.Name(), "ice spear level 2");
    EXPECT_EQ(spell.ShortName(), "spear:2");
    EXPECT_EQ(health.Name(), "max health level 3");
    EXPECT_EQ(health.ShortName(), "health:3");
}

}  // namespace
}  // namespace velmora
