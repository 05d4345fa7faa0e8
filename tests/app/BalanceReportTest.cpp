// The balance report's sums over the stage records, and the records' file form.
#include <gtest/gtest.h>

#include <sstream>

#include "app/BalanceReport.h"
#include "app/StageRecord.h"

namespace velmora {
namespace {

// Builds a record with just the fields the progress sums need: stage, result and play time in
// seconds. Everything else keeps StageRecord's defaults, so a test that needs kills, damage, gold
// or purchases sets them on the result afterwards.
StageRecord Played(int stage, bool won, double playTime) {
    StageRecord r;
    r.Stage = stage;
    r.Won = won;
    r.PlayTime = playTime;
    return r;
}

// The records of each case are in the order they were played, since both the first defeat and the
// count of tries depend on it.
TEST(BalanceReport, FindsTheFirstDefeatAndTheTriesItTookToPassIt) {
    struct Case {
        std::vector<StageRecord> Records;
        int Stage, Tries;
        bool Passed;
    };
    // Tries counts every attempt at the lost stage, the winning one included. In the first case
    // stage 2 is lost, lost and won, which makes 3 tries and a pass, and the later defeat on stage
    // 3 is ignored. In the second, stage 4 is never won, so its 2 defeats are the tries and Passed
    // stays false.
    std::vector<Case> cases = {
        {{Played(1, true, 1), Played(2, false, 2), Played(2, false, 3), Played(2, true, 4),
          Played(3, false, 5)},
         2,
         3,
         true},
        {{Played(4, false, 1), Played(4, false, 2)}, 4, 2, false},
        {{Played(1, true, 1), Played(2, false, 2), Played(2, true, 3)}, 2, 2, true},
    };
    for (const Case& c : cases) {
        std::optional<FirstDefeat> defeat = FindFirstDefeat(c.Records);
        // An assertion that stops the test, because the lines below dereference the optional.
        ASSERT_TRUE(defeat);
        EXPECT_EQ(defeat->Stage, c.Stage);
        EXPECT_EQ(defeat->Tries, c.Tries);
        EXPECT_EQ(defeat->Passed, c.Passed);
    }
    // A run without a defeat gives an empty optional rather than a defeat with zero tries.
    EXPECT_FALSE(FindFirstDefeat({Played(1, true, 1), Played(2, true, 2)}));
}

TEST(BalanceReport, StageReachedFollowsPlayTime) {
    // A carried-over profile starts at its own stage.
    std::vector<StageRecord> records = {Played(3, true, 100), Played(4, false, 200), Played(4, true, 300)};
    // Before the first record has ended, the answer is that record's own stage, 3 here and not 1.
    EXPECT_EQ(StageReachedAt(records, 0), 3);
    // A win counts from the very second it is recorded: stage 3 won at 100 means stage 4 at 100.
    EXPECT_EQ(StageReachedAt(records, 100), 4);
    // The defeat at 200 does not move the stage; only the win at 300 does.
    EXPECT_EQ(StageReachedAt(records, 250), 4);
    EXPECT_EQ(StageReachedAt(records, 300), 5);
    // Past the last record the stage last reached holds.
    EXPECT_EQ(StageReachedAt(records, 1e9), 5);
    // An empty list has the median 0 instead of failing. An odd count gives the middle value after
    // sorting, an even count the mean of the two middle ones: 1, 2, 3, 4 gives 2.5.
    EXPECT_EQ(Median({}), 0.0);
    EXPECT_EQ(Median({5, 1, 3}), 3.0);
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

TEST(BalanceReport, ASummaryOfTheSeedsAndATableRowPerStage) {
    SeedRun a{1, {Played(1, true, 600), Played(2, false, 4000), Played(2, true, 7000)}};
    SeedRun b{2, {Played(1, true, 500), Played(2, true, 3000), Played(3, true, 20000)}};
    // The angle brackets are there to show that the purchases text cannot put a tag into the page.
    a.Records[2].Purchases = "missile:2,<health>:2";
    std::string html = BalanceReportHtml({a, b});
    // Only seed 1 lost: the first defeat is its alone, and the summary says so.
    EXPECT_NE(html.find("<td id=\"seeds-lost\">1 of 2</td>"), std::string::npos);
    // Summary cells read as median, then lowest to highest. With a single losing seed all three
    // numbers are the same.
    EXPECT_NE(html.find("<td id=\"first-lost\">2 (2 to 2)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td id=\"tries-needed\">2 (2 to 2)</td>"), std::string::npos);
    // Stage after an hour: 2 for seed 1, 3 for seed 2; only seed 2 played five hours.
    EXPECT_NE(html.find("after 1 hour of play</th><td>2.5 (2 to 3)"), std::string::npos);
    // Five hours are 18000 seconds. Seed 2 won stage 2 at 3000 and stage 3 only at 20000, so it
    // stands at stage 3.
    EXPECT_NE(html.find("after 5 hours of play</th><td>3 (3 to 3)"), std::string::npos);
    EXPECT_NE(html.find("missile:2,&lt;health&gt;:2"), std::string::npos) << "purchases are escaped";
    EXPECT_EQ(html.find("<health>"), std::string::npos);
}

// Each spell's share of a seed's damage over all its stages, as the median and
// range of the seeds, a plot of the share per stage, and the damage in each row.
TEST(BalanceReport, ShareOfTheDamageBySpellAcrossTheSeeds) {
    SeedRun a{1, {Played(1, true, 600), Played(2, true, 1200)}};
    SeedRun b{2, {Played(1, true, 500)}};
    // The five slots are missile, fireball, spear, boltfall and other, in that order.
    a.Records[0].DamageBySpell = {60, 20, 0, 0, 0};
    a.Records[1].DamageBySpell = {20, 0, 60, 0, 40};   // seed 1: 40 % missile, 10 % fireball, 30 % spear
    b.Records[0].DamageBySpell = {100, 300, 0, 0, 0};  // seed 2: 25 % missile, 75 % fireball
    std::string html = BalanceReportHtml({a, b});
    // Damage is summed over a seed's stages before the share is taken: seed 1 dealt 80 of 200 by
    // missile, 40 %, where averaging its two stages' shares would give about 38.3 %. The median is
    // then taken over the seeds, so 40 and 25 give 32.5 however much damage each seed dealt.
    EXPECT_NE(html.find("<td id=\"damage-share-missile\">32.5 (25.0 to 40.0)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td id=\"damage-share-fireball\">42.5 (10.0 to 75.0)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td id=\"damage-share-spear\">15.0 (0.0 to 30.0)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td id=\"damage-share-boltfall\">0.0 (0.0 to 0.0)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td id=\"damage-share-other\">10.0 (0.0 to 20.0)</td>"), std::string::npos);
    EXPECT_NE(html.find("<svg id=\"damage-by-stage\""), std::string::npos);
    // The row of seed 1's stage 2: plain damage in slot order, with zeros written out so the
    // columns stay aligned.
    EXPECT_NE(html.find("<td>20</td><td>0</td><td>60</td><td>0</td><td>40</td>"), std::string::npos)
        << "a stage's row shows its damage by spell";
}

TEST(StageRecord, RoundTripsThroughItsFileAndSkipsBrokenLines) {
    StageRecord r = Played(7, true, 1234.5);
    r.Try = 9;
    r.Seconds = 88.25;
    r.Kills = 40;
    r.KillsBySpell = {30, 5, 3, 1, 1};
    r.DamageBySpell = {900, 250, 120, 0, 7};
    r.GoldEarned = 420;
    r.GoldSpent = 300;
    r.GoldHeld = 999;
    r.Mana = 6;
    r.HealthLeft = 0.75f;
    r.MaxHp = 121;
    r.NextPrices = {10, 20, 30, 40, 50};
    r.Purchases = "missile:4,health:2";
    StageRecord empty = Played(8, false, 1300);
    std::stringstream file;
    WriteStageRecordHeader(file);
    WriteStageRecord(file, r);
    // A damaged line between two good ones: it must be dropped without ending the read, so the
    // record after it still comes back.
    file << "7\tnot a number\n";
    WriteStageRecord(file, empty);
    std::vector<StageRecord> read = ReadStageRecords(file);
    ASSERT_EQ(read.size(), 2u);
    const StageRecord& back = read[0];
    EXPECT_EQ(back.Try, 9);
    EXPECT_EQ(back.Stage, 7);
    EXPECT_TRUE(back.Won);
    EXPECT_DOUBLE_EQ(back.Seconds, 88.25);
    EXPECT_DOUBLE_EQ(back.PlayTime, 1234.5);
    EXPECT_EQ(back.KillsBySpell, r.KillsBySpell);
    EXPECT_EQ(back.DamageBySpell, r.DamageBySpell);
    EXPECT_EQ(back.GoldEarned, 420);
    EXPECT_EQ(back.GoldSpent, 300);
    EXPECT_EQ(back.GoldHeld, 999);
    EXPECT_FLOAT_EQ(back.HealthLeft, 0.75f);
    EXPECT_EQ(back.NextPrices, r.NextPrices);
    EXPECT_EQ(back.Purchases, "missile:4,health:2");
    EXPECT_FALSE(read[1].Won);
    // Purchases is the last column, so an empty list leaves nothing after the final tab and must
    // still read as a whole record.
    EXPECT_EQ(read[1].Purchases, "");
    // Another header: nothing is read.
    std::stringstream other("try\tstage\n1\t1\n");
    EXPECT_TRUE(ReadStageRecords(other).empty());
}

// The sheet's columns as the plots and a spreadsheet find them, and a value for each.
TEST(StageRecord, NamesEachColumnOnceWithTheSpellsByTheirBalanceKeys) {
    std::stringstream file;
    WriteStageRecordHeader(file);
    WriteStageRecord(file, Played(3, true, 60));
    auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            out.push_back(field);
        // getline yields no field after a trailing tab. The record written here has no purchases
        // and ends in one, so without this line it would count 27 fields against 28 columns.
        if (!line.empty() && line.back() == '\t') out.emplace_back();
        return out;
    };
    std::string header, record;
    std::getline(file, header);
    std::getline(file, record);
    const std::vector<std::string> columns = {"try",
                                              "stage",
                                              "result",
                                              "seconds",
                                              "play_time",
                                              "kills",
                                              "kills_missile",
                                              "kills_fireball",
                                              "kills_spear",
                                              "kills_boltfall",
                                              "kills_other",
                                              "damage_missile",
                                              "damage_fireball",
                                              "damage_spear",
                                              "damage_boltfall",
                                              "damage_other",
                                              "gold_earned",
                                              "gold_spent",
                                              "gold_held",
                                              "mana",
                                              "health_left",
                                              "max_hp",
                                              "price_missile",
                                              "price_fireball",
                                              "price_spear",
                                              "price_boltfall",
                                              "price_health",
                                              "purchases"};
    // Compares names and order together, so adding, renaming or moving a column means changing
    // this list too.
    EXPECT_EQ(fields(header), columns);
    EXPECT_EQ(fields(record).size(), columns.size());
}

}  // namespace
}  // namespace velmora
