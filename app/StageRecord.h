#pragma once
// One stage the bot played, as the balance report reads it, and its
// tab-separated form: a child process of a report run writes these rows and the
// parent reads them back.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/KillTally.h"

namespace velmora {

struct StageRecord {
    // The prices the menu showed before the stage: the next level of each spell, then max health.
    static constexpr int PRICES = SKILL_COUNT + 1;

    int Try = 0;  // 1 for the first stage of the run
    int Stage = 0;
    bool Won = false;
    double Seconds = 0.0;   // game seconds from the ready press to the outcome
    double PlayTime = 0.0;  // seconds a person would have played since the run began, at the summary
    int Kills = 0;
    std::array<int, KillTally::KINDS> KillsBySpell{};
    // Health taken from enemies and tower holders, by the same kinds, rounded.
    std::array<int, KillTally::KINDS> DamageBySpell{};
    int GoldEarned = 0;  // the stage's tally as the summary shows it (a doubling included)
    int GoldSpent = 0;   // in the menu before the stage
    int GoldHeld = 0;    // after the stage
    int Mana = 0;
    float HealthLeft = 0.f;  // share of the crystal's maximum health at the outcome
    int MaxHp = 0;
    std::array<int, PRICES> NextPrices{};
    std::string Purchases;  // "missile:2,health:2"; empty when nothing was bought
};

// The header line, then one line per record.
void WriteStageRecordHeader(std::ostream& out);
void WriteStageRecord(std::ostream& out, const StageRecord& record);
// The records of a file written by the two above; nothing for a header that differs.
// Lines that do not parse are skipped.
std::vector<StageRecord> ReadStageRecords(std::istream& in);

}  // namespace velmora
