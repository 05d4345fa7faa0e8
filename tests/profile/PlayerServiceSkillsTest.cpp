// Spell levels in the profile: buying them, and the getters the casting code uses.
#include <gtest/gtest.h>

#include "ProfileFixture.h"

namespace velmora {
namespace {

using testing::ProfileTest;
using Strings = std::vector<std::string>;
using enum SkillEnum;

TEST_F(ProfileTest, BuyingTheFirstLevelUnlocksTheSpell) {
    auto& p = Loaded();
    ListenToEverything();
    // Exactly the price of BoltFall's first level, as the gold of 0 below shows. The events are
    // then cleared to drop the one for receiving it.
    p.ReceiveGold(200);
    events.clear();
    EXPECT_TRUE(p.UpgradeSkill(BoltFall));
    EXPECT_EQ(p.Gold, 0);
    EXPECT_EQ(p.GetSkillDamageLevel(BoltFall), 1);
    // The gold is stored before the level it paid for.
    EXPECT_EQ(store.Writes, (Strings{"Gold", "SpellDamage_3"}));
    EXPECT_EQ(store.GetInt("SpellDamage_3", -1), 1);
    // The unlock is raised with the level already raised.
    EXPECT_EQ(events, (Strings{"GoldSpent(200) gold=0 mana=8", "SkillUnlocked(3) level=1"}));
}

TEST_F(ProfileTest, LaterLevelsRaiseNoUnlock) {
    auto& p = Loaded();
    ListenToEverything();
    // One short of the 65 asked. A refused purchase must leave gold, level, events and store as
    // they were.
    p.ReceiveGold(64);
    events.clear();
    EXPECT_FALSE(p.UpgradeSkill(MagicMissile));  // level 2 costs 65
    EXPECT_EQ(p.Gold, 64);
    EXPECT_EQ(p.GetSkillDamageLevel(MagicMissile), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store.Writes.empty());

    p.ReceiveGold(1);
    events.clear();
    EXPECT_TRUE(p.UpgradeSkill(MagicMissile));
    EXPECT_EQ(p.Gold, 0);
    EXPECT_EQ(p.GetSkillDamageLevel(MagicMissile), 2);
    // The spell already had level 1, so only the spending is announced.
    EXPECT_EQ(events, Strings{"GoldSpent(65) gold=0 mana=8"});
    EXPECT_EQ(store.Writes, (Strings{"Gold", "SpellDamage_0"}));
    EXPECT_EQ(store.GetInt("SpellDamage_0", -1), 2);
}

TEST_F(ProfileTest, TheUpgradeSoundPlaysHalfAGameSecondLater) {
    auto& p = Loaded();
    p.ReceiveGold(60);
    ASSERT_TRUE(p.UpgradeSkill(FireBall));
    EXPECT_TRUE(audio.Played.empty());
    // On game time: real time passing under a slowed clock does not bring it on.
    tweens.Update(0.04f, 0.4f);
    // Update takes game time first and real time second. Game time now stands at 0.04 + 0.4 = 0.44
    // s while 0.8 s of real time have passed, so a sound on real time would already have played.
    tweens.Update(0.4f, 0.4f);
    EXPECT_TRUE(audio.Played.empty());
    // 0.44 + 0.07 = 0.51 s of game time crosses the half second.
    tweens.Update(0.07f, 0.07f);
    EXPECT_EQ(audio.Played, std::vector<UIClipsEnum>{UIClipsEnum::Upgrade});
    tweens.Update(1.f, 1.f);
    EXPECT_EQ(audio.Played.size(), 1u);
}

TEST_F(ProfileTest, GettersFollowTheSpellsLevel) {
    // The levels go into the store before Loaded reads it; set afterwards, they would not reach
    // the profile.
    store.SetInt("SpellDamage_1", 30);
    store.SetInt("SpellDamage_3", 100);
    auto& p = Loaded();
    EXPECT_EQ(p.GetSkillDamage(FireBall), 32);
    EXPECT_EQ(p.GetIndirectSkillDamage(FireBall), 32);
    EXPECT_EQ(p.GetSkillDamage(BoltFall), 187);
    // No level was stored for this spell, so it has the starting level of 1.
    EXPECT_EQ(p.GetSkillDamage(MagicMissile), 1);

    // Cooldowns do not depend on the level.
    const float cooldowns[] = {0.2f, 5.f, 2.f, 30.f};
    // The array follows the enum's order: MagicMissile, FireBall, MagicSpear, BoltFall.
    for (int s = 0; s < SKILL_COUNT; ++s)
        EXPECT_EQ(p.GetSkillCooldown(static_cast<SkillEnum>(s)), cooldowns[s]);
}

TEST_F(ProfileTest, TheBonusWidensOnlyTheFireballAndTheSpear) {
    auto& p = Loaded();
    struct Case {
        SkillEnum skill;
        float without;
        float with;
    };
    // The bonus multiplies the radius by 1.25 where it applies: 8 becomes 10 and 2 becomes 2.5.
    // The other two spells keep theirs even with their bonus set.
    for (const Case& c : {Case{MagicMissile, 2.f, 2.f}, Case{FireBall, 8.f, 10.f},
                          Case{MagicSpear, 2.f, 2.5f}, Case{BoltFall, 4.f, 4.f}}) {
        p.SpellBonusUnlocks[c.skill] = 0;
        EXPECT_EQ(p.GetSkillExplosionRadius(c.skill), c.without) << static_cast<int>(c.skill);
        p.SpellBonusUnlocks[c.skill] = 1;
        EXPECT_EQ(p.GetSkillExplosionRadius(c.skill), c.with) << static_cast<int>(c.skill);
    }
}

}  // namespace
}  // namespace velmora
