#pragma once
// The designer's balance sheet: one line per stage with the figures the wave
// spawner computes (StageBalance), for tuning and for checking a change of the
// curve at a glance.
#include <string>

namespace velmora {

// A header line, then for every stage from `from` to `to` (inclusive; nothing
// when to < from) one tab-separated line: stage, waves, spearmen, swordsmen,
// grunts, archers, mages, total without conqueror, total with conqueror, gold
// for the stage, largest ordinary share (no conqueror). Shooters are counted as
// archers, as the sheet has always shown them.
std::string FormatStageTable(int from, int to);

}  // namespace velmora
