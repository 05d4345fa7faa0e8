// The profile's data, loading, health, gold, mana and stage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ProfileFixture.h"

namespace velmora {
namespace {

using testing::ProfileTest;
using Strings = std::vector<std::string>;

TEST_F(ProfileTest, AnEmptyStoreGivesTheStartingProfile) {
    auto& p = Loaded();
    EXPECT_EQ(p.Gold, 0);
    EXPECT_EQ(p.Stage, 1);
    EXPECT_EQ(p.Mana, 8);
    EXPECT_EQ(p.MaxHpLevel, 1);
    EXPECT_EQ(p.Hp, 100.f);
    EXPECT_EQ(p.MaxHp, 100.f);
    // The whole map is compared, so a missing or extra spell fails as well. Level 0 means the
    // spell is not bought yet; only the missile starts at 1.
    EXPECT_EQ(p.SpellDamageLevels, (std::map<SkillEnum, int>{{SkillEnum::MagicMissile, 1},
                                                             {SkillEnum::FireBall, 0},
                                                             {SkillEnum::MagicSpear, 0},
                                                             {SkillEnum::BoltFall, 0}}));
    for (int s = 0; s < SKILL_COUNT; ++s) {
        EXPECT_EQ(p.GetSpellFragments(static_cast<SkillEnum>(s)), 0);
        EXPECT_EQ(p.GetSpellBonusUnlock(static_cast<SkillEnum>(s)), 0);
    }
    EXPECT_EQ(p.CrystalCardFragments, 0);
    EXPECT_EQ(p.CrystalBonusUnlocks, 0);
    EXPECT_EQ(p.MagicMissileSkinSelected, MagicMissileSkinsEnum::ArcaneMega);
    EXPECT_EQ(p.MagicMissileSkinCards.size(), 22u);
    EXPECT_EQ(p.MagicMissileSkinUnlocks.size(), 22u);
    // The expected value is itself a comparison: true for ArcaneMega and false for the other 21
    // skins.
    for (auto [skin, unlocked] : p.MagicMissileSkinUnlocks)
        EXPECT_EQ(unlocked, skin == MagicMissileSkinsEnum::ArcaneMega) << static_cast<int>(skin);
    EXPECT_FALSE(p.Indestructible);
    EXPECT_TRUE(p.ChestsGained.empty());
    // Loading writes nothing.
    EXPECT_TRUE(store.Writes.empty());
}

TEST_F(ProfileTest, StoredValuesAreLoadedUnchanged) {
    // Several of these values lie outside what play produces, such as negative gold or 150
    // fragments where adding stops at 100. Loading must neither clamp nor repair them.
    store.SetInt("Gold", -50);
    store.SetInt("Stage", 40);
    store.SetInt("Mana", 12);
    store.SetInt("MaxHpLevel", 5);
    store.SetInt("CrystalCardFragments", 150);
    store.SetInt("CrystalBonusUnlocks", 3);
    store.SetInt("SpellDamage_0", 7);
    store.SetInt("SpellDamage_2", 4);
    store.SetInt("SpellCardFragments_1", 55);
    store.SetInt("SpellBonusUnlock_3", 1);
    store.SetInt("MagicMissileSkin", 13);
    store.SetInt("MagicMissileSkinCards_13", 1);
    store.SetInt("MagicMissileSkinUnlocks_1", 1);
    store.SetInt("MagicMissileSkinUnlocks_3", 2);  // only exactly 1 unlocks
    store.SetInt("MagicMissileSkinUnlocks_0", 0);  // the starting skin is owned regardless
    store.SetInt("MagicMissileSkinCards_2", 9);    // Fluff is not catalogued: never read
    // Text under this key must not upset the load.
    store.SetString("TopGold", "not a number");

    auto& p = Loaded();
    EXPECT_EQ(p.Gold, -50);
    EXPECT_EQ(p.Stage, 40);
    EXPECT_EQ(p.Mana, 12);
    EXPECT_EQ(p.MaxHpLevel, 5);
    // Maximum health is not stored but worked out from MaxHpLevel: level 5 gives 146. Current
    // health then starts full.
    EXPECT_EQ(p.MaxHp, 146.f);
    EXPECT_EQ(p.Hp, 146.f);
    EXPECT_EQ(p.CrystalCardFragments, 150);
    EXPECT_EQ(p.CrystalBonusUnlocks, 3);
    EXPECT_EQ(p.GetSkillDamageLevel(SkillEnum::MagicMissile), 7);
    // Nothing was stored for this spell, so it falls back to level 0 while its neighbours take
    // their stored levels.
    EXPECT_EQ(p.GetSkillDamageLevel(SkillEnum::FireBall), 0);
    EXPECT_EQ(p.GetSkillDamageLevel(SkillEnum::MagicSpear), 4);
    EXPECT_EQ(p.GetSpellFragments(SkillEnum::FireBall), 55);
    EXPECT_EQ(p.GetSpellBonusUnlock(SkillEnum::BoltFall), 1);
    EXPECT_EQ(p.MagicMissileSkinSelected, MagicMissileSkinsEnum::Spaz);
    EXPECT_EQ(p.GetSkinCardFragments(MagicMissileSkinsEnum::Spaz), 1);
    // The numbers in the keys are enum values: 1 is Dazzle and 3 is Ghost.
    EXPECT_TRUE(p.GetSkinCardUnlock(MagicMissileSkinsEnum::Dazzle));
    EXPECT_FALSE(p.GetSkinCardUnlock(MagicMissileSkinsEnum::Ghost));
    EXPECT_TRUE(p.GetSkinCardUnlock(MagicMissileSkinsEnum::ArcaneMega));
    // The map is asked directly because GetSkinCardFragments throws for an uncatalogued skin, and
    // count does not insert an entry as operator[] would.
    EXPECT_EQ(p.MagicMissileSkinCards.count(MagicMissileSkinsEnum::Fluff), 0u);

    // Loading again gives the same profile: the skin maps are rebuilt, not added to.
    p.LoadData();
    EXPECT_EQ(p.MagicMissileSkinCards.size(), 22u);
    EXPECT_EQ(p.MagicMissileSkinUnlocks.size(), 22u);
    EXPECT_EQ(p.GetSkinCardFragments(MagicMissileSkinsEnum::Spaz), 1);
    EXPECT_EQ(p.Gold, -50);
}

TEST_F(ProfileTest, MaxHpAndItsUpgradeCostTables) {
    // The values match 100 × 1.1^(level - 1) with the fraction dropped: level 5 is 146.41 and
    // gives 146, level 8 is 194.87 and gives 194. Rounding to nearest would break the table.
    const int maxHp[] = {100, 110, 121, 133, 146, 161, 177, 194, 214, 235};
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(PlayerService::GetMaxHp(level), maxHp[level - 1]) << level;
    EXPECT_EQ(PlayerService::GetMaxHp(20), 611);

    // The argument is the level being bought, so the table starts at 2: going from level 1 to 2
    // costs 119.
    const int cost[] = {119, 140, 160, 181, 202, 224, 245, 267, 290};
    for (int level = 2; level <= 10; ++level)
        EXPECT_EQ(PlayerService::GetHpUpgradeCost(level), cost[level - 2]) << level;
    EXPECT_EQ(PlayerService::GetHpUpgradeCost(20), 537);
}

TEST_F(ProfileTest, UpgradeMaxHpNeedsTheFullPrice) {
    auto& p = Loaded();
    ListenToEverything();
    // One short of the 119 for level 2. The refusal must not touch gold, level, store, events or
    // sound.
    p.ReceiveGold(118);
    events.clear();
    EXPECT_FALSE(p.UpgradeMaxHp());
    EXPECT_EQ(p.Gold, 118);
    EXPECT_EQ(p.MaxHpLevel, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store.Writes.empty());
    EXPECT_TRUE(audio.Played.empty());

    p.ReceiveGold(1);
    // Health drops to 70 here. The purchase sets it to 110, where adding only the gain of 10 would
    // give 80.
    p.TakeDamage(30.f);  // bought while hurt: health refills to the new maximum
    events.clear();
    EXPECT_TRUE(p.UpgradeMaxHp());
    EXPECT_EQ(p.Gold, 0);
    EXPECT_EQ(p.MaxHpLevel, 2);
    EXPECT_EQ(p.Hp, 110.f);
    EXPECT_EQ(p.MaxHp, 110.f);
    EXPECT_EQ(store.Writes, (Strings{"Gold", "MaxHpLevel"}));
    EXPECT_EQ(store.GetInt("Gold", -1), 0);
    EXPECT_EQ(store.GetInt("MaxHpLevel", -1), 2);
    // The spending is announced first, and the upgrade event already sees the new level and the
    // refilled health.
    EXPECT_EQ(events, (Strings{"GoldSpent(119) gold=0 mana=8", "MaxHpUpgraded level=2 hp=110"}));
    // The sound is there at once, without the half second of delay that a spell upgrade has.
    EXPECT_EQ(audio.Played, std::vector<UIClipsEnum>{UIClipsEnum::Upgrade});
}

TEST_F(ProfileTest, TakeDamage) {
    auto& p = Loaded();
    ListenToEverything();
    // Negative damage does not heal.
    p.TakeDamage(-5.f);
    EXPECT_EQ(p.Hp, 100.f);
    p.TakeDamage(30.5f);
    EXPECT_EQ(p.Hp, 69.5f);
    // Clamping alone does not reliably deal with NaN, and once it got into Hp every later
    // subtraction would stay NaN.
    p.TakeDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.Hp, 69.5f);
    // More damage than health left stops at 0 and does not go negative.
    p.TakeDamage(500.f);
    EXPECT_EQ(p.Hp, 0.f);
    // Each of the four calls raised an event, even the two that left health unchanged. The NaN one
    // at index 2 is counted but its text is not compared, since the way NaN prints varies by
    // platform.
    ASSERT_EQ(events.size(), 4u);
    // The damage as passed, with the health already lowered.
    EXPECT_EQ(events[0], "PlayerDamaged(-5.000000) hp=100.000000");
    EXPECT_EQ(events[1], "PlayerDamaged(30.500000) hp=69.500000");
    EXPECT_EQ(events[3], "PlayerDamaged(500.000000) hp=0.000000");

    p.RestoreHealth();
    EXPECT_EQ(p.Hp, 100.f);
    p.Indestructible = true;
    events.clear();
    // An indestructible player raises no event at all, unlike a hit that merely does no harm.
    p.TakeDamage(40.f);
    EXPECT_EQ(p.Hp, 100.f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store.Writes.empty());  // health is never stored
}

TEST_F(ProfileTest, Mana) {
    struct Case {
        int mana;
        int gain;
        int expected;
        bool event;
    };
    auto& p = Loaded();
    ListenToEverything();
    // 7 + 3 is cut to the cap of 8. At the cap or above it nothing happens, so a stored 12 is not
    // pulled down to 8. Below the cap the event is raised even for a gain of 0.
    for (const Case& c : {Case{7, 3, 8, true}, Case{8, 3, 8, false}, Case{12, 1, 12, false},
                          Case{0, 2, 2, true}, Case{5, 0, 5, true}}) {
        p.Mana = c.mana;
        events.clear();
        p.GainManaPoints(c.gain);
        EXPECT_EQ(p.Mana, c.expected) << c.mana << "+" << c.gain;
        EXPECT_EQ(events.size(), c.event ? 1u : 0u) << c.mana << "+" << c.gain;
    }

    events.clear();
    p.Mana = 1;
    // Spending is all or nothing: 1 point can't pay for 2, and the point stays. Spending the exact
    // amount down to 0 is allowed.
    EXPECT_FALSE(p.UseManaPoints(2));
    EXPECT_EQ(p.Mana, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(p.UseManaPoints(1));
    EXPECT_EQ(p.Mana, 0);
    EXPECT_EQ(events, Strings{"ManaChanged gold=0 mana=0"});
    // Neither gaining nor spending is stored; SaveMana is.
    EXPECT_TRUE(store.Writes.empty());
    p.SaveMana();
    EXPECT_EQ(store.Writes, Strings{"Mana"});
    EXPECT_EQ(store.GetInt("Mana", -1), 0);
}

TEST_F(ProfileTest, GoldIsStoredOnlyWhenSpentOrSaved) {
    auto& p = Loaded();
    ListenToEverything();
    p.ReceiveGold(40);
    EXPECT_EQ(p.Gold, 40);
    EXPECT_TRUE(store.Writes.empty());
    // SpendGold stores the whole balance, so the 40 received earlier reach the store here as the
    // remaining 25.
    p.SpendGold(15);
    EXPECT_EQ(p.Gold, 25);
    EXPECT_EQ(store.Writes, Strings{"Gold"});
    EXPECT_EQ(store.GetInt("Gold", -1), 25);
    // The spent event comes before the save: its handler sees the new value in memory only.
    EXPECT_EQ(events, (Strings{"GoldGained(40) gold=40 mana=8", "GoldSpent(15) gold=25 mana=8"}));

    // Gold received but not saved is lost by a fresh Init.
    p.ReceiveGold(100);
    // Init reads the store again: the 125 in memory fall back to the 25 written by the last spend.
    p.Init();
    EXPECT_EQ(p.Gold, 25);
    p.ReceiveGold(5);
    p.SaveGold();
    p.Init();
    // 25 from the store plus the 5 that were saved this time.
    EXPECT_EQ(p.Gold, 30);
}

TEST_F(ProfileTest, TopGoldKeepsTheBest) {
    auto& p = Loaded();
    p.SaveTopGold(30);
    // With no earlier record, the first amount is stored as it is.
    EXPECT_EQ(store.GetInt("TopGold", -1), 30);
    store.SetInt("TopGold", 40);
    // Cleared after seeding, so that the log shows only what SaveTopGold writes.
    store.Writes.clear();
    p.SaveTopGold(30);
    // Equalling the record is not beating it, so nothing is written.
    p.SaveTopGold(40);
    EXPECT_TRUE(store.Writes.empty());
    p.SaveTopGold(41);
    EXPECT_EQ(store.Writes, Strings{"TopGold"});
    EXPECT_EQ(store.GetInt("TopGold", -1), 41);
}

TEST_F(ProfileTest, AdvanceStageStoresAtOnce) {
    auto& p = Loaded();
    p.AdvanceStage();
    p.AdvanceStage();
    // A new profile starts at stage 1, so two advances lead to 3, each with a write of its own.
    EXPECT_EQ(p.Stage, 3);
    EXPECT_EQ(store.Writes, (Strings{"Stage", "Stage"}));
    EXPECT_EQ(store.GetInt("Stage", -1), 3);
}

}  // namespace
}  // namespace velmora
