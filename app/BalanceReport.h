#pragma once
// The balance report: one self-contained HTML page (inline SVG, no script, no
// file from outside) that shows a designer how the bot's runs went: per stage
// the result, game seconds, kills and damage by spell, gold earned and spent,
// the crystal's health left and the purchases; each spell's share of the damage;
// plots of the stage reached against play time, of the gold a stage earns
// against the prices of the next levels, of the crystal health left per stage
// and of each spell's share of a stage's damage; and the stage where each run first
// lost with the tries it needed to pass it. Several seeds are drawn as their
// median and range.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StageRecord.h"

namespace velmora {

struct SeedRun {
    uint64_t Seed = 0;
    std::vector<StageRecord> Records;  // in the order played
    bool Complete = true;              // false when its process failed
};

// The stage a run first lost, and how it got past it.
struct FirstDefeat {
    int Stage = 0;
    int Tries = 0;        // tries at that stage, the passing one included
    bool Passed = false;  // false: still not passed when the run ended
};

// The stage a profile plays next after each try (the stage won + 1 after a victory).
int StageReached(const StageRecord& record);
// The stage reached once `playSeconds` of play have passed (the run's first stage
// before its first summary, its last stage after the run ended).
int StageReachedAt(const std::vector<StageRecord>& records, double playSeconds);
std::optional<FirstDefeat> FindFirstDefeat(const std::vector<StageRecord>& records);
// The middle of `values` (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

std::string BalanceReportHtml(const std::vector<SeedRun>& runs);

}  // namespace velmora
