#pragma once
// The difficulty curve of a stage: how many enemies of each kind, how many
// waves, how much gold. Pure functions of the stage number, in single
// precision and floored, so the stage routine and the designer's balance sheet
// (StageTable) compute every figure with the same code.
//
// Out-of-range input stays defined: counts saturate at the int range, and the
// compounding stage gold stops at INT_MAX (reached from stage 227) instead of
// wrapping round, so shares stay positive.

namespace velmora {

class StageBalance {
public:
    static constexpr int BASE_GOLD_PER_STAGE = 70;
    static constexpr int LAST_TWO_WAVE_STAGE = 15;
    static constexpr int FIRST_GRUNT_STAGE = 15;
    static constexpr int FIRST_ARCHER_STAGE = 5;
    static constexpr int FIRST_MAGE_STAGE = 10;

    // Runner race 0: floor(s x 1.2 + 20).
    static int SpearmanCount(int stage);
    // Runner race 1: floor(spearmen x 0.12).
    static int SwordsmanCount(int stage);
    // Runner race 2: floor(spearmen x 0.04) from stage 15, else 0.
    static int GruntCount(int stage);
    // Shooter race 0: floor(spearmen x 0.08) from stage 5, else 0.
    static int ArcherCount(int stage);
    // Shooter race 1: floor(spearmen x 0.08) from stage 10, else 0.
    static int MageCount(int stage);
    // 2 up to stage 15, 3 after.
    static int WavesPerStage(int stage);
    // Mages march instead of archers once the stage is past 9 and the draw chose them.
    static bool UsesMages(int stage, int selectedShooter);
    // The shooter count by that rule.
    static int ShooterCount(int stage, int selectedShooter);

    // Integer quotient, plus one when there is a remainder (divisor > 0).
    static int DivideRoundUp(int dividend, int divisor);
    // A kind's count per wave: total / waves, rounded up.
    static int CountPerWave(int stage, int total);

    // Expected enemies of the stage: W x (per-wave runners + shooters + conquerors) + 1 boss.
    static int TotalForStage(int stage, int selectedShooter, int conquerorCount);

    // Gold of a stage: 70, then + floor(current x 0.08) for every stage after the
    // first, compounding; saturates at INT_MAX.
    static int GoldForStage(int stage, int baseGold = BASE_GOLD_PER_STAGE);
    // The largest share of one ordinary kill: gold / (total / 3); the divisor is
    // kept at 1 or more.
    static int MaxOneGoldDrop(int goldForStage, int total);
};

}  // namespace velmora
