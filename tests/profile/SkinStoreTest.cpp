/*
 * Checks the skin catalogue through its two ways in: the ordered list of skins and the record
 * looked up for one skin. The list supplies the keys for the record checks, and its order carries
 * meaning, because stages and card counts are expected to rise along it. Values outside the
 * catalogue must be reported by `Contains` and refused by `GetSkin`.
 */
#include "profile/SkinStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

using enum MagicMissileSkinsEnum;

TEST(SkinStore, ListsTheTwentyTwoCataloguedSkinsInOrder) {
    SkinStore store;
    auto all = store.GetAllSkins();
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all.front(), ArcaneMega);
    EXPECT_EQ(all[1], Spaz);
    EXPECT_EQ(all.back(), ShadowMega);
    for (auto missing : {Fluff, Soul, Void})
        EXPECT_EQ(std::count(all.begin(), all.end(), missing), 0);

    // A new list each time: changing it leaves the catalogue as it was.
    all.clear();
    EXPECT_EQ(store.GetAllSkins().size(), 22u);
}

TEST(SkinStore, RecordsFollowTheDropSchedule) {
    SkinStore store;
    EXPECT_EQ(store.GetSkin(Spaz).CardsRequired, 1);
    EXPECT_EQ(store.GetSkin(Spaz).DropsAfterStage, 1);
    EXPECT_EQ(store.GetSkin(ShadowMega).DropsAfterStage, 140);
    EXPECT_EQ(store.GetSkin(ShadowMega).CardsRequired, 20);
    EXPECT_EQ(store.GetSkin(GoldBall).DisplayName, "Gold Ball");
    EXPECT_EQ(store.GetSkin(GoldBall).IconImage, "Magic_Missile_Gold_Ball");
    EXPECT_EQ(store.GetSkin(ArcaneMega).DisplayName, "Mega Arcane");
    EXPECT_TRUE(store.GetSkin(ArcaneMega).IconImage.empty());

    // From the third skin on, one becomes droppable every 7 stages, never needing fewer cards.
    auto all = store.GetAllSkins();
    // Index 2 drops after stage 7 and index 21, the last, after 7 * 20 = 140. The loop starts at 2
    // because the first two skins stand outside this rule: Spaz drops after stage 1, and
    // ArcaneMega has no icon.
    for (size_t i = 2; i < all.size(); ++i) {
        EXPECT_EQ(store.GetSkin(all[i]).DropsAfterStage, static_cast<int>(7 * (i - 1)));
        EXPECT_GE(store.GetSkin(all[i]).CardsRequired, store.GetSkin(all[i - 1]).CardsRequired);
        EXPECT_FALSE(store.GetSkin(all[i]).IconImage.empty());
    }
}

TEST(SkinStore, SkinsOutsideTheCatalogueAreArgumentErrors) {
    SkinStore store;
    // A cast turns any of these ints into the enum type without complaint, so the store has to
    // check membership itself.
    for (int number : {2, 11, 15, 25, 999, -1}) {
        auto skin = static_cast<MagicMissileSkinsEnum>(number);
        EXPECT_FALSE(store.Contains(skin));
        EXPECT_THROW(store.GetSkin(skin), std::invalid_argument) << number;
    }
}

}  // namespace
}  // namespace velmora
