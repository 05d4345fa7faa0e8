/*
 * Checks the stage balance figures from two sides: the tab-separated text of FormatStageTable,
 * which is split into lines and then numbers, and direct calls to the StageBalance functions for
 * rounding, shooter choice and gold. The text is read by column position, in the order of the Row
 * fields, so a moved column breaks the comparisons. The later tests push stage numbers and gold up
 * to INT_MAX.
 */
#include "enemies/StageTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/StageBalance.h"

namespace velmora {
namespace {

// A newline at the end of the text adds no empty last line, so the result holds the header and one
// entry per stage.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Works on stage rows only, since std::stoll throws on the header's words.
std::vector<long long> Fields(const std::string& line) {
    std::vector<long long> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(std::stoll(field));
    return fields;
}

// The designer's worked table: stage, waves, spearmen, swordsmen, grunts,
// archers, mages, total without / with conqueror, gold, largest ordinary share.
struct Row {
    long long stage, waves, spear, sword, grunt, archer, mage, total, totalConq, gold, share;
};
// Unit counts are rounded up to fill whole waves. Stage 16 has 13 spearmen, 2 swordsmen, 1 grunt
// and 1 shooter in each of 3 waves, which makes 51, and the total is one more, 52. Archers and
// mages are alternatives, so only one kind is counted. The conqueror adds one per wave, giving 55.
const Row WORKED[] = {
    {1, 2, 21, 2, 0, 0, 0, 25, 27, 70, 8},    {2, 2, 22, 2, 0, 0, 0, 25, 27, 75, 9},
    {3, 2, 23, 2, 0, 0, 0, 27, 29, 81, 9},    {4, 2, 24, 2, 0, 0, 0, 27, 29, 87, 9},
    {5, 2, 26, 3, 0, 2, 0, 33, 35, 93, 8},    {6, 2, 27, 3, 0, 2, 0, 35, 37, 100, 9},
    {9, 2, 30, 3, 0, 2, 0, 37, 39, 125, 10},  {10, 2, 32, 3, 0, 2, 2, 39, 41, 135, 10},
    {12, 2, 34, 4, 0, 2, 2, 41, 43, 156, 12}, {15, 2, 38, 4, 1, 3, 3, 49, 51, 195, 12},
    {16, 3, 39, 4, 1, 3, 3, 52, 55, 210, 12}, {19, 3, 42, 5, 1, 3, 3, 55, 58, 263, 14},
    {20, 3, 44, 5, 1, 3, 3, 58, 61, 284, 14}, {25, 3, 50, 6, 2, 4, 4, 67, 70, 414, 18},
    {30, 3, 56, 6, 2, 4, 4, 73, 76, 605, 25}, {50, 3, 80, 9, 3, 6, 6, 100, 103, 2797, 84},
};

TEST(StageTableTest, MatchesTheWorkedTableForEveryListedStage) {
    std::vector<std::string> lines = Lines(FormatStageTable(1, 50));
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0],
              "stage\twaves\tspearmen\tswordsmen\tgrunts\tarchers\tmages\ttotal\ttotal_with_"
              "conqueror\tgold\tmax_share");
    for (const Row& row : WORKED) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        // The range starts at stage 1 below a header at index 0, so a stage's number is also its
        // line index.
        std::vector<long long> f = Fields(lines[static_cast<size_t>(row.stage)]);
        std::vector<long long> expected{row.stage, row.waves, row.spear,     row.sword, row.grunt, row.archer,
                                        row.mage,  row.total, row.totalConq, row.gold,  row.share};
        EXPECT_EQ(f, expected);
    }
}

TEST(StageTableTest, PerWaveCountsRoundUpAndDropWithTheThirdWave) {
    // Stage 15: 2 waves of 19 spearmen; stage 16: 3 waves of 13.
    EXPECT_EQ(StageBalance::CountPerWave(15, StageBalance::SpearmanCount(15)), 19);
    EXPECT_EQ(StageBalance::CountPerWave(16, StageBalance::SpearmanCount(16)), 13);
    EXPECT_EQ(StageBalance::CountPerWave(1, StageBalance::SwordsmanCount(1)), 1);
    struct Case {
        int dividend, divisor, quotient;
    };
    for (Case c : {Case{0, 2, 0}, Case{1, 2, 1}, Case{4, 2, 2}, Case{5, 3, 2}, Case{39, 3, 13}})
        EXPECT_EQ(StageBalance::DivideRoundUp(c.dividend, c.divisor), c.quotient)
            << c.dividend << "/" << c.divisor;
}

TEST(StageTableTest, MagesCountOnlyFromStageTenAndWhenDrawn) {
    EXPECT_FALSE(StageBalance::UsesMages(9, 1));
    EXPECT_TRUE(StageBalance::UsesMages(10, 1));
    EXPECT_FALSE(StageBalance::UsesMages(10, 0));
    // The drawn shooter changes the total only where the two counts differ.
    EXPECT_EQ(StageBalance::TotalForStage(9, 1, 0), StageBalance::TotalForStage(9, 0, 0));
    // A draw of 1 asks for mages, but stage 9 still gets archers.
    EXPECT_EQ(StageBalance::ShooterCount(9, 1), StageBalance::ArcherCount(9));
    EXPECT_EQ(StageBalance::ShooterCount(10, 1), StageBalance::MageCount(10));
}

TEST(StageTableTest, GoldSaturatesPastTheIntRangeAndSharesStaySane) {
    // The compounding crosses INT_MAX at stage 227; it stops there instead of wrapping.
    int before = StageBalance::GoldForStage(226);
    EXPECT_GT(before, 0);
    EXPECT_LT(before, INT_MAX);
    EXPECT_EQ(StageBalance::GoldForStage(227), INT_MAX);
    EXPECT_EQ(StageBalance::GoldForStage(1000), INT_MAX);
    EXPECT_EQ(StageBalance::GoldForStage(INT_MAX), INT_MAX);

    std::vector<std::string> lines = Lines(FormatStageTable(225, 230));
    ASSERT_EQ(lines.size(), 7u);
    long long previousGold = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<long long> f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 11u);
        long long gold = f[9], share = f[10], total = f[7];
        // Equality is allowed because stages 227 to 230 all sit at the cap.
        EXPECT_GE(gold, previousGold) << lines[i];
        EXPECT_LE(gold, INT_MAX);
        EXPECT_GT(share, 0) << lines[i];
        // Paying the largest share to a third of the total must fit in the stage's gold. At stage
        // 50 that is 84 * (100 / 3) = 84 * 33 = 2772, within 2797.
        EXPECT_LE(share * (total / 3), gold) << lines[i];
        previousGold = gold;
    }
}

TEST(StageTableTest, OddRangesAndStagesStayDefined) {
    EXPECT_EQ(Lines(FormatStageTable(5, 4)).size(), 1u);  // only the header
    // The last stage the int range holds ends the loop and prints sane counts.
    std::vector<std::string> lines = Lines(FormatStageTable(INT_MAX, INT_MAX));
    ASSERT_EQ(lines.size(), 2u);
    std::vector<long long> f = Fields(lines[1]);
    EXPECT_EQ(f[0], INT_MAX);
    for (long long value : f)
        EXPECT_GE(value, 0) << lines[1];
    // The second argument is the starting gold. The table's 70, 75, 81 fit 8% growth with the
    // fraction dropped, so 12 would become 12.96 and fall back to 12 at each stage.
    EXPECT_EQ(StageBalance::GoldForStage(1, 0), 0);
    EXPECT_EQ(StageBalance::GoldForStage(500, 12), 12);  // too little gold to grow
}

}  // namespace
}  // namespace velmora
