// The watcher of the saved profile: which changes between two readings are a
// player's progress or spending, and which are a profile going backwards; and
// the watcher reading the real file as the game writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileWatch.h"
#include "engine/storage/SqliteStore.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"
#include "tests/support/UniqueTempDirectory.h"

namespace velmora {
namespace {

// Checks the rules that tell a player's progress and spending from a profile going backwards.
// CompareProfiles is given two readings built in memory and answers with a fault or with nothing;
// ProfileWatch judges a real file in the same terms, which a SqliteStore writes while the watch
// reads it. In both an empty optional means that all is well, so tests for a fault assert that
// there is one before they look into its text. A watch is opened before Check is called.
StoredProfile Profile(std::map<std::string, int64_t> numbers) {
    StoredProfile profile;
    profile.Numbers = std::move(numbers);
    return profile;
}

struct CompareCase {
    const char* name;
    // Keys left out count as never saved: a missing Stage reads as 1, so going from nothing to 1
    // is no change and from 5 to nothing is a fall.
    std::map<std::string, int64_t> before, after;
    const char* fault;  // a part of the fault's words, or nullptr when the change is fine
};

class CompareProfilesTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareProfilesTest, JudgesTheChange) {
    SkillRepository skills;
    SkinStore skins;
    const CompareCase& c = GetParam();
    std::optional<std::string> fault = CompareProfiles(Profile(c.before), Profile(c.after), skills, skins);
    if (!c.fault) {
        EXPECT_FALSE(fault) << *fault;
    } else {
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

// Prices come from the game's own rules, so the cases follow when these are retuned. The argument
// is the level reached: from no saved level to 3 costs the prices of 2 and 3. The sums must stay
// within the 5000 Gold the cases start with, since Gold below 0 is a fault in itself.
const int64_t HP_LEVEL_2 = PlayerService::GetHpUpgradeCost(2);
const int64_t HP_LEVEL_3 = PlayerService::GetHpUpgradeCost(3);
const int64_t FIREBALL_LEVEL_2 = SkillRepository().GetDamageUpgradeCost(SkillEnum::FireBall, 2);
const int64_t SKIN_3_CARDS = SkinStore().GetSkin(static_cast<MagicMissileSkinsEnum>(3)).CardsRequired;

// Several cases sit right at a limit. Gold may fall by the price of what was bought, so one more
// is a fault; 100 fragments may turn into a bonus while 99 may not; Mana may fall from 8 to 2, but
// 9 lies outside 0..8. A new case needs the keys as they are saved and a part of the fault's
// words, or nullptr for a change that must pass.
INSTANTIATE_TEST_SUITE_P(
    Changes, CompareProfilesTest,
    ::testing::Values(
        CompareCase{"NothingChanged", {{"Gold", 50}}, {{"Gold", 50}}, nullptr},
        CompareCase{"AWonStage",
                    {{"Stage", 3}, {"Gold", 10}},
                    {{"Stage", 4}, {"Gold", 90}, {"TopGold", 90}},
                    nullptr},
        CompareCase{"TheStageFalls", {{"Stage", 3}}, {{"Stage", 2}}, "\"Stage\" fell from 3 to 2"},
        CompareCase{"AnAbsentStageIsTheFirst", {}, {{"Stage", 1}}, nullptr},
        CompareCase{"TheStageIsWipedOut", {{"Stage", 5}}, {}, "\"Stage\" fell from 5 to 1"},
        CompareCase{"TwoHealthLevelsBought",
                    {{"Gold", 5000}},
                    {{"Gold", 5000 - HP_LEVEL_2 - HP_LEVEL_3}, {"MaxHpLevel", 3}},
                    nullptr},
        CompareCase{"AFireballLevelBought",
                    {{"Gold", 5000}, {"SpellDamage_1", 1}},
                    {{"Gold", 5000 - FIREBALL_LEVEL_2}, {"SpellDamage_1", 2}},
                    nullptr},
        CompareCase{"GoldFallsMoreThanThePrice",
                    {{"Gold", 5000}},
                    {{"Gold", 5000 - HP_LEVEL_2 - 1}, {"MaxHpLevel", 2}},
                    "\"Gold\" fell from 5000"},
        CompareCase{
            "GoldFallsWithNothingBought", {{"Gold", 700}}, {{"Gold", 0}}, "\"Gold\" fell from 700 to 0"},
        CompareCase{"GoldWrittenBelowZero", {{"Gold", 0}}, {{"Gold", -5}}, "below 0"},
        CompareCase{"ALevelFalls", {{"SpellDamage_2", 4}}, {{"SpellDamage_2", 3}}, "\"SpellDamage_2\" fell"},
        CompareCase{"FragmentsCombined",
                    {{"SpellCardFragments_1", 100}},
                    {{"SpellCardFragments_1", 0}, {"SpellBonusUnlock_1", 1}},
                    nullptr},
        CompareCase{"FragmentsLostWithoutABonus",
                    {{"SpellCardFragments_1", 100}},
                    {{"SpellCardFragments_1", 0}},
                    "\"SpellCardFragments_1\" fell from 100 to 0 without"},
        CompareCase{"AnIncompleteSetCombined",
                    {{"CrystalCardFragments", 99}},
                    {{"CrystalCardFragments", 0}, {"CrystalBonusUnlocks", 1}},
                    "\"CrystalCardFragments\" fell"},
        CompareCase{
            "ASkinClaimedAndSelected",
            {{"MagicMissileSkinCards_3", SKIN_3_CARDS}},
            {{"MagicMissileSkinCards_3", 0}, {"MagicMissileSkinUnlocks_3", 1}, {"MagicMissileSkin", 3}},
            nullptr},
        CompareCase{
            "ALockedSkinSelected", {}, {{"MagicMissileSkin", 7}}, "selected skin 7, which is not unlocked"},
        CompareCase{"ManaSpentInPlay", {{"Mana", 8}}, {{"Mana", 2}}, nullptr},
        CompareCase{"ManaWrittenAboveTheMaximum", {{"Mana", 8}}, {{"Mana", 9}}, "outside 0..8"}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Stands apart from the table because CompareCase can carry only numbers. The first reading is
// empty, so nothing but the entry in NotNumbers can be the fault.
TEST(CompareProfilesTest, AValueThatIsNoNumberMakesTheProfileUnreadable) {
    SkillRepository skills;
    SkinStore skins;
    StoredProfile after;
    after.NotNumbers.insert("Gold");
    std::optional<std::string> fault = CompareProfiles(StoredProfile{}, after, skills, skins);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("\"Gold\" holds something other than a whole number"), std::string::npos);
}

class ProfileWatchFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<testing::UniqueTempDirectory>("velmora-profile-watch");
        directory = temp->Child("data");
    }
    void TearDown() override { temp.reset(); }
    // Built from the store's own file name, so that the store and the watch meet on the same file.
    std::filesystem::path File() const { return directory / engine::SqliteStore::FILE_NAME; }

    std::unique_ptr<testing::UniqueTempDirectory> temp;
    std::filesystem::path directory;
};

TEST_F(ProfileWatchFileTest, SeesWhatAnotherConnectionWritesAndKeepsItsRulesAcrossAReopening) {
    engine::SqliteStore store(directory);
    store.SetInt("Stage", 4);
    store.SetInt("Gold", 120);
    ProfileWatch watch(File());
    ASSERT_FALSE(watch.Open());
    EXPECT_EQ(watch.Current().Get("Stage"), 4);

    store.SetInt("Stage", 5);
    EXPECT_FALSE(watch.Check());
    EXPECT_EQ(watch.Current().Get("Stage"), 5);
    EXPECT_EQ(watch.Progress().StagesWon, 1);
    EXPECT_FALSE(watch.Check());  // nothing new written

    // A new run of the program that starts from a wiped profile is caught when the watch reopens.
    store.DeleteKey("Stage");
    // Open judges the new reading against the last one from before, 5; the deleted Stage counts as
    // 1. Without that memory a wiped profile would look like a new one.
    std::optional<std::string> fault = watch.Open();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("\"Stage\" fell from 5 to 1"), std::string::npos) << *fault;
}

TEST_F(ProfileWatchFileTest, AFileThatCannotBeOpenedIsAFault) {
    // The directory is there, so the missing file is the only thing that can fail.
    std::filesystem::create_directories(directory);
    ProfileWatch watch(File());  // never created
    std::optional<std::string> fault = watch.Open();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("cannot be opened for reading"), std::string::npos) << *fault;
}

TEST_F(ProfileWatchFileTest, TextWrittenOverANumberIsAFault) {
    engine::SqliteStore store(directory);
    store.SetInt("Gold", 10);
    ProfileWatch watch(File());
    // Gold has to be read once as a number, so that the fault comes from the later write alone.
    ASSERT_FALSE(watch.Open());
    store.SetString("Gold", "ten");
    std::optional<std::string> fault = watch.Check();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("whole number"), std::string::npos) << *fault;
}

}  // namespace
}  // namespace velmora
