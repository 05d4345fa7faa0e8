// Card fragments, bonuses and skins in the profile.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ProfileFixture.h"

namespace velmora {
namespace {

using testing::ProfileTest;
using Strings = std::vector<std::string>;
using Skins = std::vector<MagicMissileSkinsEnum>;
using enum SkillEnum;
using enum MagicMissileSkinsEnum;

TEST_F(ProfileTest, SpellFragmentsCapAtOneHundredAndCombineIntoTheBonus) {
    auto& p = Loaded();
    // Set directly in the map, which bypasses the store and leaves the write log empty for the
    // checks below.
    p.SpellCardFragments[FireBall] = 98;
    p.AddSpellCardFragments(FireBall, 5);
    // 98 + 5 would be 103; the surplus 3 are dropped.
    EXPECT_EQ(p.GetSpellFragments(FireBall), 100);
    EXPECT_EQ(store.Writes, Strings{"SpellCardFragments_1"});
    // The fallback of -1 tells a missing key from a stored 0. The number in the key is the spell's
    // enum value.
    EXPECT_EQ(store.GetInt("SpellCardFragments_1", -1), 100);
    p.AddSpellCardFragments(FireBall, 1);
    EXPECT_EQ(p.GetSpellFragments(FireBall), 100);
    // Adding to a full set changes nothing and is not written again.
    EXPECT_EQ(store.Writes.size(), 1u);

    // One short of the 100 needed, so combining is refused and leaves the store alone.
    p.SpellCardFragments[MagicSpear] = 99;
    store.Writes.clear();
    EXPECT_FALSE(p.CombineSpellCardFragments(MagicSpear));
    EXPECT_TRUE(store.Writes.empty());

    EXPECT_TRUE(p.CombineSpellCardFragments(FireBall));
    EXPECT_EQ(p.GetSpellFragments(FireBall), 0);
    EXPECT_EQ(p.GetSpellBonusUnlock(FireBall), 1);
    // The emptied fragments are written before the unlocked bonus, and the exact list pins that
    // order.
    EXPECT_EQ(store.Writes, (Strings{"SpellCardFragments_1", "SpellBonusUnlock_1"}));
    EXPECT_EQ(store.GetInt("SpellCardFragments_1", -1), 0);
    EXPECT_EQ(store.GetInt("SpellBonusUnlock_1", -1), 1);

    // With the bonus unlocked nothing is added, and it cannot combine twice.
    store.Writes.clear();
    p.AddSpellCardFragments(FireBall, 10);
    EXPECT_EQ(p.GetSpellFragments(FireBall), 0);
    // Filled by hand, so the refusal below can come only from the bonus already being unlocked.
    p.SpellCardFragments[FireBall] = 100;
    EXPECT_FALSE(p.CombineSpellCardFragments(FireBall));
    EXPECT_TRUE(store.Writes.empty());
}

TEST_F(ProfileTest, CrystalFragmentsCombineOnce) {
    auto& p = Loaded();
    p.CrystalCardFragments = 99;
    // The outcome is read from the fields and the store: 99 fragments change neither, 100 are
    // spent for one bonus.
    p.CombineCrystalCardFragments();
    EXPECT_EQ(p.CrystalBonusUnlocks, 0);
    EXPECT_TRUE(store.Writes.empty());

    p.CrystalCardFragments = 100;
    p.CombineCrystalCardFragments();
    EXPECT_EQ(p.CrystalCardFragments, 0);
    EXPECT_EQ(p.CrystalBonusUnlocks, 1);
    EXPECT_EQ(store.Writes, (Strings{"CrystalCardFragments", "CrystalBonusUnlocks"}));

    store.Writes.clear();
    // With the bonus already unlocked, even 120 fragments are left alone: none are spent and
    // nothing is stored.
    p.CrystalCardFragments = 120;
    p.CombineCrystalCardFragments();
    EXPECT_EQ(p.CrystalCardFragments, 120);
    EXPECT_TRUE(store.Writes.empty());
}

TEST_F(ProfileTest, SkinCardsFillTheSetAndAreClaimedWithoutSelecting) {
    auto& p = Loaded();
    p.AddSkinCardFragment(Spaz, 1);
    EXPECT_EQ(p.GetSkinCardFragments(Spaz), 1);
    // Unlike spell fragments at their cap, a card added to a full set is stored again, hence the
    // two identical writes below.
    p.AddSkinCardFragment(Spaz, 1);  // a full set stays full
    EXPECT_EQ(p.GetSkinCardFragments(Spaz), 1);
    EXPECT_EQ(store.Writes, (Strings{"MagicMissileSkinCards_13", "MagicMissileSkinCards_13"}));
    EXPECT_EQ(store.GetInt("MagicMissileSkinCards_13", -1), 1);

    p.AddSkinCardFragment(Dazzle, 1);
    store.Writes.clear();
    EXPECT_FALSE(p.CombineSkinCardFragments(Dazzle));  // needs 2
    EXPECT_TRUE(store.Writes.empty());

    EXPECT_TRUE(p.CombineSkinCardFragments(Spaz));
    EXPECT_TRUE(p.GetSkinCardUnlock(Spaz));
    EXPECT_EQ(p.GetSkinCardFragments(Spaz), 0);
    // Claiming a skin only unlocks it; the starting skin stays selected until SetMagicMissileSkin
    // is called.
    EXPECT_EQ(p.MagicMissileSkinSelected, ArcaneMega);
    EXPECT_EQ(store.Writes, (Strings{"MagicMissileSkinCards_13", "MagicMissileSkinUnlocks_13"}));
    EXPECT_EQ(store.GetInt("MagicMissileSkinUnlocks_13", -1), 1);

    // Once unlocked: no more cards, no second claim.
    store.Writes.clear();
    p.AddSkinCardFragment(Spaz, 1);
    EXPECT_EQ(p.GetSkinCardFragments(Spaz), 0);
    EXPECT_FALSE(p.CombineSkinCardFragments(Spaz));
    // The starting skin is owned from the beginning, so it can't be claimed either.
    EXPECT_FALSE(p.CombineSkinCardFragments(ArcaneMega));
    EXPECT_TRUE(store.Writes.empty());

    // The unlock survives a reload.
    p.Init();
    // Init reads the profile back from the store, so this holds only because the claim wrote its
    // unlock key.
    EXPECT_TRUE(p.GetSkinCardUnlock(Spaz));
}

TEST_F(ProfileTest, SelectingASkinRaisesTheEventBeforeStoringIt) {
    auto& p = Loaded();
    ListenToEverything();
    p.SetMagicMissileSkin(Ghost);  // not unlocked: the profile does not check
    // stored=-1 means the key did not exist yet when the handler ran. A handler must take the new
    // skin from the profile, since the store still holds the old value.
    EXPECT_EQ(events, Strings{"SkinChanged selected=3 stored=-1"});
    EXPECT_EQ(store.Writes, Strings{"MagicMissileSkin"});
    EXPECT_EQ(store.GetInt("MagicMissileSkin", -1), 3);
}

TEST_F(ProfileTest, GatherableSkinsFollowTheStageAndWhatIsOwned) {
    auto& p = Loaded();
    // A new profile is at stage 1, where only Spaz is on offer; by stage 7 Dazzle has joined it.
    EXPECT_EQ(p.GetGatherableMagicMissileSkins(), Skins{Spaz});
    p.Stage = 7;
    EXPECT_EQ(p.GetGatherableMagicMissileSkins(), (Skins{Spaz, Dazzle}));
    p.AddSkinCardFragment(Spaz, 1);
    EXPECT_EQ(p.GetGatherableMagicMissileSkins(), Skins{Dazzle});  // a full set is not offered
    ASSERT_TRUE(p.CombineSkinCardFragments(Spaz));
    // Claiming emptied Spaz's card count again, so from here on it is the unlock that keeps it off
    // the list.
    EXPECT_EQ(p.GetGatherableMagicMissileSkins(), Skins{Dazzle});
    p.Stage = 0;
    EXPECT_TRUE(p.GetGatherableMagicMissileSkins().empty());
    p.Stage = 140;
    // At this stage the whole catalogue of 22 is open, and leaving out the two owned skins gives
    // 20.
    EXPECT_EQ(p.GetGatherableMagicMissileSkins().size(), 20u);  // all but ArcaneMega and Spaz
    EXPECT_EQ(p.GetGatherableMagicMissileSkins().back(), ShadowMega);
}

TEST_F(ProfileTest, GatherableSpellsLeaveOutTheBoltFallAndUnlockedBonuses) {
    auto& p = Loaded();
    using List = std::vector<SkillEnum>;
    p.SpellDamageLevels[FireBall] = 0;       // still locked: listed anyway
    // Skins differ here: a full set of skin cards is no longer offered, while full spell fragments
    // are.
    p.SpellCardFragments[MagicSpear] = 100;  // full: listed anyway
    EXPECT_EQ(p.GetGatherableSkillUpgrades(), (List{MagicMissile, FireBall, MagicSpear}));
    p.SpellBonusUnlocks[MagicMissile] = 1;
    p.SpellBonusUnlocks[FireBall] = 1;
    EXPECT_EQ(p.GetGatherableSkillUpgrades(), List{MagicSpear});
    p.SpellBonusUnlocks[MagicSpear] = 1;
    // Three bonuses are enough to empty the list, because BoltFall is never on it even with its
    // own bonus still locked.
    EXPECT_TRUE(p.GetGatherableSkillUpgrades().empty());
}

TEST_F(ProfileTest, SkinQueriesOutsideTheCatalogueAreArgumentErrors) {
    auto& p = Loaded();
    // The first three are named enum values without a catalogue entry, and 999 has no name at all.
    // Both kinds must be rejected.
    for (auto skin : {Fluff, Soul, Void, static_cast<MagicMissileSkinsEnum>(999)}) {
        EXPECT_THROW(p.GetSkinCardFragments(skin), std::invalid_argument);
        EXPECT_THROW(p.GetSkinCardUnlock(skin), std::invalid_argument);
        EXPECT_THROW(p.AddSkinCardFragment(skin, 1), std::invalid_argument);
        EXPECT_THROW(p.CombineSkinCardFragments(skin), std::invalid_argument);
    }
    // The exceptions come before any write, so a bad skin leaves no stray key behind.
    EXPECT_TRUE(store.Writes.empty());
}

}  // namespace
}  // namespace velmora
