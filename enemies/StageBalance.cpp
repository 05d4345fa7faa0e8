/*
 * Derives a stage's enemy counts from one base figure, the floored spearman count, so changing
 * that formula shifts the other kinds and the total too. The total rounds each kind up per wave
 * before multiplying back by the waves, so it can exceed the sum of the raw counts. Gold compounds
 * separately from the stage number and meets the total again in the largest share per kill. No
 * state is kept between calls.
 */
#include "enemies/StageBalance.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "profile/BalanceMath.h"

namespace velmora {

namespace {
// Callers must do their arithmetic in 64 bits first; clamping an int that has already overflowed
// would come too late.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
}  // namespace

int StageBalance::SpearmanCount(int stage) {
    // The product is a single-precision one: stage 5 gives 26, stage 10 gives 32.
    float product = static_cast<float>(stage) * 1.2f;
    return FloorToInt(product + 20.f);
}

// Works on the already floored spearman count: stage 10 has 32 spearmen, 32 x 0.12 = 3.84, so 3
// swordsmen.
int StageBalance::SwordsmanCount(int stage) {
    return FloorToInt(static_cast<float>(SpearmanCount(stage)) * 0.12f);
}

int StageBalance::GruntCount(int stage) {
    if (stage < FIRST_GRUNT_STAGE) return 0;
    return FloorToInt(static_cast<float>(SpearmanCount(stage)) * 0.04f);
}

int StageBalance::ArcherCount(int stage) {
    if (stage < FIRST_ARCHER_STAGE) return 0;
    return FloorToInt(static_cast<float>(SpearmanCount(stage)) * 0.08f);
}

// At stage 10, 32 x 0.08 = 2.56 gives 2 mages.
int StageBalance::MageCount(int stage) {
    if (stage < FIRST_MAGE_STAGE) return 0;
    return FloorToInt(static_cast<float>(SpearmanCount(stage)) * 0.08f);
}

int StageBalance::WavesPerStage(int stage) {
    return stage <= LAST_TWO_WAVE_STAGE ? 2 : 3;
}

bool StageBalance::UsesMages(int stage, int selectedShooter) {
    // The 9 pairs with FIRST_MAGE_STAGE = 10. Raising that constant alone would let mages be
    // chosen on stages where MageCount still returns 0.
    return stage > 9 && selectedShooter == 1;
}

int StageBalance::ShooterCount(int stage, int selectedShooter) {
    return UsesMages(stage, selectedShooter) ? MageCount(stage) : ArcherCount(stage);
}

int StageBalance::DivideRoundUp(int dividend, int divisor) {
    // A zero or negative divisor hands the dividend back unchanged, which avoids dividing by zero.
    if (divisor <= 0) return dividend;
    int quotient = dividend / divisor;
    return dividend % divisor != 0 ? quotient + 1 : quotient;
}

int StageBalance::CountPerWave(int stage, int total) {
    return DivideRoundUp(total, WavesPerStage(stage));
}

// conquerorCount is per wave, unlike the other kinds' stage totals. Stage 10 with archers and no
// conqueror: 16 + 2 + 0 + 1 = 19 per wave, 2 waves, plus the boss, gives 39.
int StageBalance::TotalForStage(int stage, int selectedShooter, int conquerorCount) {
    // The first term is 64-bit, which widens the whole sum, so counts near the int limit add up
    // without overflowing before the clamp.
    int64_t perWave = int64_t{CountPerWave(stage, SpearmanCount(stage))} +
                      CountPerWave(stage, SwordsmanCount(stage)) + CountPerWave(stage, GruntCount(stage)) +
                      CountPerWave(stage, ShooterCount(stage, selectedShooter)) + conquerorCount;
    return ClampToInt(int64_t{WavesPerStage(stage)} * perWave + 1);
}

int StageBalance::GoldForStage(int stage, int baseGold) {
    int gold = baseGold;
    // Each round's floored result feeds the next. From 70, stage 2 adds floor(5.6) = 5 and gives
    // 75; stage 1 or lower returns baseGold as it is.
    for (int s = 2; s <= stage; ++s) {
        int growth = FloorToInt(static_cast<float>(gold) * 0.08f);
        // Below 13 gold nothing is added, and at the ceiling nothing can be: the rest is the same.
        if (growth <= 0) break;
        gold = SaturatingAdd(gold, growth);
        if (gold == INT_MAX) break;
    }
    return gold;
}

int StageBalance::MaxOneGoldDrop(int goldForStage, int total) {
    // With fewer than 3 enemies total / 3 is 0, hence the floor of 1. Stage 1 with 25 enemies and
    // 70 gold: 25 / 3 = 8, and 70 / 8 = 8.
    int divisor = std::max(1, total / 3);
    return goldForStage / divisor;
}

}  // namespace velmora
