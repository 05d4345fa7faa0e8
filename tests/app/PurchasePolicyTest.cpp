// What the bot buys between stages: the best gain per gold it can afford, with
// gold kept back for a far better purchase it cannot afford yet.
#include <gtest/gtest.h>

#include <array>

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

// A spell is worth what it dealt in play: the record compares the damage each
// spell dealt with what the table promised at the levels held, once the spell
// has been owned a while, and a spell that dealt nothing is no longer bought.
TEST(PurchasePolicy, ValuesASpellByWhatItDealtInPlay) {
    PurchasePolicy policy;
    ShopView owned = Fresh(0);
    owned.SpellLevels = {10, 3, 0, 1};  // the spear still locked
    const double seconds = 100.0;
    const auto missile = static_cast<size_t>(SkillEnum::MagicMissile);
    const auto fireball = static_cast<size_t>(SkillEnum::FireBall);
    const auto bolt = static_cast<size_t>(SkillEnum::BoltFall);
    std::array<double, SKILL_COUNT> dealt{};
    dealt[missile] = policy.TableRate(owned, SkillEnum::MagicMissile) * seconds * 0.5;  // half the promise
    dealt[fireball] = policy.TableRate(owned, SkillEnum::FireBall) * seconds * 2.0;     // twice
    dealt[bolt] = 0.0;                                                                  // nothing at all
    InPlayRecord record;
    record.Add(policy, owned, seconds, dealt);
    // One stage is not yet enough to judge by.
    for (double ratio : record.Ratios())
        EXPECT_DOUBLE_EQ(ratio, 1.0);
    record.Add(policy, owned, seconds, dealt);
    std::array<double, SKILL_COUNT> ratios = record.Ratios();
    EXPECT_NEAR(ratios[missile], 0.5, 1e-9);
    EXPECT_NEAR(ratios[fireball], 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(ratios[bolt], 0.0);
    EXPECT_DOUBLE_EQ(ratios[static_cast<size_t>(SkillEnum::MagicSpear)], 1.0) << "never owned: its table";
    EXPECT_NEAR(record.DealtPerSecond(SkillEnum::FireBall), dealt[fireball] / seconds, 1e-9);

    ShopView seen = owned;
    seen.InPlay = ratios;
    seen.Gold = 1000000;
    auto scoreOf = [&](const ShopView& view, SkillEnum skill) {
        for (const Purchase& p : policy.Options(view))
            if (!p.MaxHealth && p.Skill == skill) return p.Score;
        return -1.0;
    };
    EXPECT_GT(scoreOf(seen, SkillEnum::FireBall), scoreOf(owned, SkillEnum::FireBall));
    EXPECT_LT(scoreOf(seen, SkillEnum::MagicMissile) / scoreOf(seen, SkillEnum::FireBall),
              scoreOf(owned, SkillEnum::MagicMissile) / scoreOf(owned, SkillEnum::FireBall));
    EXPECT_GT(scoreOf(owned, SkillEnum::BoltFall), 0.0);
    EXPECT_DOUBLE_EQ(scoreOf(seen, SkillEnum::BoltFall), 0.0) << "a bolt fall that dealt nothing";
    for (int i = 0; i < 20; ++i) {
        PurchasePolicy::Choice choice = policy.Next(seen);
        ASSERT_TRUE(choice.Buy);
        EXPECT_FALSE(!choice.Buy->MaxHealth && choice.Buy->Skill == SkillEnum::BoltFall);
        seen = PurchasePolicy::After(seen, *choice.Buy);
    }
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
