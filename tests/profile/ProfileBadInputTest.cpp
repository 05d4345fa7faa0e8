// A save file can hold anything. Whatever it holds is loaded as it is, and nothing
// done with it afterwards may crash, overflow or index out of range.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "ProfileFixture.h"

namespace velmora {
namespace {

using testing::ProfileTest;
using enum SkillEnum;
using enum MagicMissileSkinsEnum;

TEST_F(ProfileTest, BrokenSpellLevelsStillCast) {
    store.SetInt("SpellDamage_0", -5);
    store.SetInt("SpellDamage_1", INT_MIN);
    store.SetInt("SpellDamage_2", INT_MAX);
    store.SetInt("SpellBonusUnlock_1", 999);
    auto& p = Loaded();
    EXPECT_EQ(p.GetSkillDamageLevel(MagicMissile), -5);  // kept as stored
    // Below 1 the getters use the first level.
    EXPECT_EQ(p.GetSkillDamage(MagicMissile), 1);
    EXPECT_EQ(p.GetIndirectSkillDamage(FireBall), 3);
    EXPECT_EQ(p.GetSkillDamage(MagicSpear), INT_MAX);
    EXPECT_GT(p.GetSkillExplosionRadius(FireBall), 8.f);
    // A locked spell asked for by mistake gets the same answer.
    EXPECT_EQ(p.GetSkillDamage(BoltFall), 2);

    // Buying goes on from the stored number without overflowing.
    p.ReceiveGold(INT_MAX);
    // A level that cannot rise is not for sale: the gold stays.
    EXPECT_FALSE(p.UpgradeSkill(MagicSpear));
    EXPECT_EQ(p.GetSkillDamageLevel(MagicSpear), INT_MAX);
    EXPECT_EQ(p.Gold, INT_MAX);
    p.Gold = 100;
    EXPECT_TRUE(p.UpgradeSkill(MagicMissile));  // level -4: floor(60 / 1.09^5) = 38
    EXPECT_EQ(p.GetSkillDamageLevel(MagicMissile), -4);
    EXPECT_EQ(p.Gold, 62);
    EXPECT_TRUE(p.UpgradeSkill(FireBall));  // far below 1 the price falls to 0
    EXPECT_EQ(p.GetSkillDamageLevel(FireBall), INT_MIN + 1);
    EXPECT_EQ(p.Gold, 62);
}

TEST_F(ProfileTest, AnUnknownSelectedSkinKeepsItsNumberButNeverPicksAMissingTemplate) {
    for (int stored : {999, -1, 25, INT_MAX, INT_MIN}) {
        store.SetInt("MagicMissileSkin", stored);
        auto& p = Loaded();
        EXPECT_EQ(static_cast<int>(p.MagicMissileSkinSelected), stored);
        EXPECT_EQ(p.GetMagicMissileTemplateSkin(), ArcaneMega) << stored;
        EXPECT_EQ(p.GetGatherableMagicMissileSkins().size(), 1u);
    }
    // Values with a template are used as they are, catalogued or not.
    for (auto skin : {Fluff, WaterMega, Spaz}) {
        store.SetInt("MagicMissileSkin", static_cast<int>(skin));
        EXPECT_EQ(Loaded().GetMagicMissileTemplateSkin(), skin);
    }
}

TEST_F(ProfileTest, GoldAndStageSaturateInsteadOfOverflowing) {
    store.SetInt("Gold", INT_MAX);
    store.SetInt("Stage", INT_MAX);
    auto& p = Loaded();
    ListenToEverything();
    p.ReceiveGold(10);
    EXPECT_EQ(p.Gold, INT_MAX);
    EXPECT_EQ(events.front(), "GoldGained(10) gold=2147483647 mana=8");  // the amount as passed
    p.AdvanceStage();
    EXPECT_EQ(p.Stage, INT_MAX);
    EXPECT_EQ(store.GetInt("Stage", 0), INT_MAX);
    EXPECT_EQ(p.GetGatherableMagicMissileSkins().size(), 21u);

    p.Gold = INT_MIN;
    p.SpendGold(5);
    EXPECT_EQ(p.Gold, INT_MIN);
    p.ReceiveGold(INT_MIN);
    EXPECT_EQ(p.Gold, INT_MIN);
    p.Gold = 0;
    p.SpendGold(INT_MIN);
    EXPECT_EQ(p.Gold, INT_MAX);
}

TEST_F(ProfileTest, AStageBelowTheFirstIsPlayedAsTheFirst) {
    for (int stored : {0, -5, INT_MIN}) {
        store.SetInt("Stage", stored);
        auto& p = Loaded();
        EXPECT_EQ(p.Stage, 1) << stored;
        EXPECT_EQ(store.GetInt("Stage", 99), stored);  // the save is not rewritten on load
        p.AdvanceStage();
        EXPECT_EQ(p.Stage, 2) << stored;
    }
}

TEST_F(ProfileTest, ExtremeHealthLevelsStayDefined) {
    EXPECT_EQ(PlayerService::GetMaxHp(INT_MAX), INT_MAX);
    EXPECT_EQ(PlayerService::GetMaxHp(1000), INT_MAX);
    EXPECT_EQ(PlayerService::GetMaxHp(INT_MIN), 0);
    EXPECT_EQ(PlayerService::GetMaxHp(0), 90);
    EXPECT_EQ(PlayerService::GetHpUpgradeCost(INT_MAX), INT_MAX);
    EXPECT_EQ(PlayerService::GetHpUpgradeCost(INT_MIN), INT_MIN);

    store.SetInt("MaxHpLevel", INT_MAX);
    store.SetInt("Gold", INT_MAX);
    auto& p = Loaded();
    EXPECT_EQ(p.MaxHp, static_cast<float>(INT_MAX));
    EXPECT_FALSE(p.UpgradeMaxHp());
    EXPECT_EQ(p.MaxHpLevel, INT_MAX);
    EXPECT_EQ(p.Gold, INT_MAX);
    store.SetInt("MaxHpLevel", INT_MAX - 1);
    auto& q = Loaded();
    EXPECT_TRUE(q.UpgradeMaxHp());  // the last step up is still sold, at the saturated price
    EXPECT_EQ(q.MaxHpLevel, INT_MAX);
    EXPECT_EQ(q.Gold, 0);
}

TEST_F(ProfileTest, ExtremeCountsOfManaAndCardsStayDefined) {
    store.SetInt("Mana", INT_MIN);
    store.SetInt("MagicMissileSkinCards_1", INT_MAX);
    store.SetInt("SpellCardFragments_0", INT_MIN);
    auto& p = Loaded();
    p.GainManaPoints(INT_MIN);
    EXPECT_EQ(p.Mana, INT_MIN);
    p.GainManaPoints(INT_MAX);
    EXPECT_EQ(p.Mana, -1);
    EXPECT_TRUE(p.UseManaPoints(INT_MIN));
    EXPECT_EQ(p.Mana, INT_MAX);

    p.AddSkinCardFragment(Dazzle, INT_MAX);
    EXPECT_EQ(p.GetSkinCardFragments(Dazzle), 2);
    p.AddSpellCardFragments(MagicMissile, INT_MIN);
    EXPECT_EQ(p.GetSpellFragments(MagicMissile), INT_MIN);
    p.AddSpellCardFragments(MagicMissile, INT_MAX);
    EXPECT_EQ(p.GetSpellFragments(MagicMissile), -1);
}

TEST_F(ProfileTest, ValuesThatAreNoSpellAreArgumentErrors) {
    auto& p = Loaded();
    for (int number : {4, -1}) {
        auto skill = static_cast<SkillEnum>(number);
        EXPECT_THROW(p.GetSkillDamageLevel(skill), std::invalid_argument);
        EXPECT_THROW(p.GetSkillDamage(skill), std::invalid_argument);
        EXPECT_THROW(p.UpgradeSkill(skill), std::invalid_argument);
        EXPECT_THROW(p.AddSpellCardFragments(skill, 1), std::invalid_argument);
        EXPECT_THROW(p.GetSkillExplosionRadius(skill), std::invalid_argument);
    }
    EXPECT_TRUE(store.Writes.empty());
}

}  // namespace
}  // namespace velmora
