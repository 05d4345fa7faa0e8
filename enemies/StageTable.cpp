/*
 * Builds the whole sheet in memory as tab-separated text, asking StageBalance afresh for each row.
 * Rows are independent, so a range may start at any stage. The totals assume archers, and the
 * share column divides the gold by the total without conquerors.
 */
#include "enemies/StageTable.h"

#include <sstream>

#include "enemies/StageBalance.h"

namespace velmora {

std::string FormatStageTable(int from, int to) {
    std::ostringstream out;
    // The column names must stay in the order in which the loop streams its values.
    out << "stage\twaves\tspearmen\tswordsmen\tgrunts\tarchers\tmages\ttotal\ttotal_with_conqueror\tgold"
           "\tmax_share\n";
    // A long long counter so that to = INT_MAX ends.
    for (long long s = from; s <= to; ++s) {
        int stage = static_cast<int>(s);
        // Shooter 0 makes UsesMages false, so the mages column is shown but not added in. Stage 10
        // lists 2 archers and 2 mages, yet its total of 39 counts the archers alone.
        int total = StageBalance::TotalForStage(stage, 0, 0);
        int gold = StageBalance::GoldForStage(stage);
        out << stage << '\t' << StageBalance::WavesPerStage(stage) << '\t'
            << StageBalance::SpearmanCount(stage) << '\t' << StageBalance::SwordsmanCount(stage) << '\t'
            << StageBalance::GruntCount(stage) << '\t' << StageBalance::ArcherCount(stage) << '\t'
            << StageBalance::MageCount(stage) << '\t' << total << '\t'
            << StageBalance::TotalForStage(stage, 0, 1) << '\t' << gold << '\t'
            << StageBalance::MaxOneGoldDrop(gold, total) << '\n';
    }
    return out.str();
}

}  // namespace velmora
