#pragma once
// Plays several seeds of the autoplay bot side by side, each in its own process
// of this same program, and gathers their stage records for the balance report.
// Each child plays headless on its own profile and writes its records to a file
// of a private scratch directory; the parent relays every child's output, each
// line led by "seed <s>: ", once all have finished.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/BalanceReport.h"

namespace velmora {

struct SeedRunSettings {
    std::filesystem::path Program;  // this program's file
    uint64_t FirstSeed = 1;
    int Seeds = 1;
    int Jobs = 0;  // processes at once; 0: one per core
    int Stages = 1;
    double PlayHours = -1.0;  // negative: no limit
    bool Log = false;
    // "--input" handed to each child: "touch" or "mouse"; empty: the bot's own way.
    std::string Input;
    // Where each seed's profile lives (DIR/seed-<s>, carried over between runs);
    // empty: a fresh profile in the scratch directory.
    std::filesystem::path DataDir;
};

// Runs the seeds; the runs come back in seed order, a failed one marked so.
std::vector<SeedRun> RunSeeds(const SeedRunSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace velmora
