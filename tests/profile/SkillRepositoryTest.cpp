// The spell balance: exact single-precision tables, the damage cache, and levels
// far outside play.
#include "profile/SkillRepository.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

using enum SkillEnum;

// Entry i of `damage` belongs to entry i of the `levels` array in the test, and the loop runs over
// the row's own length, so a row must never hold more numbers than `levels` does.
struct DamageRow {
    SkillEnum skill;
    std::vector<int> damage;  // at levels 1, 2, 3, 5, 10, 30, 50, 100
};

// The rows rise by 1 a level at first and then faster: FireBall goes from 3 at level 1 to 32 at
// level 30, exactly 29 more, but has 54 at level 50, where plain steps would give 52. Rounding
// differences in the running calculation would show up in the last columns first.
TEST(SkillRepository, DamageTableIsExact) {
    const int levels[] = {1, 2, 3, 5, 10, 30, 50, 100};
    const DamageRow rows[] = {
        {MagicMissile, {1, 2, 3, 5, 10, 30, 50, 100}},
        {FireBall, {3, 4, 5, 7, 12, 32, 54, 191}},
        {MagicSpear, {3, 4, 5, 7, 12, 32, 54, 191}},
        {BoltFall, {2, 3, 4, 6, 11, 31, 52, 187}},
    };
    for (const auto& row : rows) {
        SkillRepository repository;  // fresh cache per spell
        for (size_t i = 0; i < row.damage.size(); ++i) {
            EXPECT_EQ(repository.GetDamage(row.skill, levels[i]), row.damage[i])
                << "spell " << static_cast<int>(row.skill) << " level " << levels[i];
            // Indirect damage has the factor 1 for every spell.
            EXPECT_EQ(repository.GetIndirectDamage(row.skill, levels[i]), row.damage[i]);
        }
    }
}

// Pins the point where growth first outruns the step of 1: level 100 still gives 100, while level
// 101 gives 102, a step of 2.
TEST(SkillRepository, MagicMissileDamageEqualsItsLevelUpTo100) {
    SkillRepository repository;
    for (int level = 1; level <= 100; ++level)
        ASSERT_EQ(repository.GetDamage(MagicMissile, level), level);
    EXPECT_EQ(repository.GetDamage(MagicMissile, 101), 102);
}

// The cache holds one entry per level from level 1 on, so level n sits at index n - 1. Asking for
// level 30 leaves 30 entries, and level 10 is then read from index 9, which holds 12, without
// resizing.
TEST(SkillRepository, CacheGrowsToTheHighestLevelAskedAndAnswersLowerOnesFromIt) {
    SkillRepository repository;
    EXPECT_EQ(repository.Get(FireBall).DamageCache(), std::vector<int>{3});
    EXPECT_EQ(repository.GetDamage(FireBall, 30), 32);
    EXPECT_EQ(repository.Get(FireBall).DamageCache().size(), 30u);
    EXPECT_EQ(repository.GetDamage(FireBall, 10), 12);
    EXPECT_EQ(repository.Get(FireBall).DamageCache().size(), 30u);
    // The other spells' records are untouched.
    EXPECT_EQ(repository.Get(MagicSpear).DamageCache().size(), 1u);
}

// The repository throws where the profile's getters fall back to the first level, so callers
// holding a stored level must raise it to 1 themselves. INT_MIN is included because a plain level
// - 1 would overflow there.
TEST(SkillRepository, LevelsBelowOneAreRefused) {
    SkillRepository repository;
    for (int level : {0, -1, INT_MIN}) {
        EXPECT_THROW(repository.GetDamage(FireBall, level), std::invalid_argument) << level;
        EXPECT_THROW(repository.GetIndirectDamage(FireBall, level), std::invalid_argument) << level;
        EXPECT_THROW(repository.Get(BoltFall).GetDamage(level), std::invalid_argument) << level;
    }
}

// Levels this high must not be stored one by one: a billion ints would take about 4 GB. Growth has
// to stop at the first entry that reaches INT_MAX, and higher levels get that same answer.
TEST(SkillRepository, FarLevelsSaturateWithoutAHugeCache) {
    SkillRepository repository;
    for (SkillEnum skill : {MagicMissile, FireBall, MagicSpear, BoltFall}) {
        EXPECT_EQ(repository.GetDamage(skill, INT_MAX), INT_MAX);
        EXPECT_EQ(repository.GetIndirectDamage(skill, 1'000'000'000), INT_MAX);
        // The cache stops where the damage saturates, a few thousand levels in.
        size_t cached = repository.Get(skill).DamageCache().size();
        EXPECT_LT(cached, static_cast<size_t>(SkillData::MAX_CACHED_LEVELS));
        // Damage never falls as levels rise, up to the saturation.
        const auto& cache = repository.Get(skill).DamageCache();
        // The comparison is strict, so INT_MAX can stand in the cache once, as its last entry. A
        // second saturated entry would fail here.
        for (size_t i = 1; i < cache.size(); ++i)
            ASSERT_GT(cache[i], cache[i - 1]);
        EXPECT_EQ(cache.back(), INT_MAX);
    }
}

TEST(SkillRepository, RecurrenceRunsOnUncachedPastTheCacheBound) {
    // No growth at all: +1 per level, so the damage would take billions of levels to saturate.
    SkillData slow(5, 60, 1.f, 0.f, 1.09f, 1.f, 1.f);
    int level = SkillData::MAX_CACHED_LEVELS + 1000;
    EXPECT_EQ(slow.GetDamage(level), 5 + level - 1);
    // The cache is full at its bound, and the 1000 levels beyond it were worked out without being
    // stored. Level 100 below must still come out as 5 + 99 = 104 after that long run.
    EXPECT_EQ(slow.DamageCache().size(), static_cast<size_t>(SkillData::MAX_CACHED_LEVELS));
    EXPECT_EQ(slow.GetDamage(100), 104);
}

// Each price is the base times 1.09 to the power level - 1, rounded down: level 3 costs 60 *
// 1.1881 = 71.29, so 71, and BoltFall costs 200 * 1.1881 = 237.62, so 237.
TEST(SkillRepository, PriceTableIsExact) {
    const int levels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};
    const std::vector<int> cheap = {60, 65, 71, 77, 84, 92, 100, 109, 119, 130, 308};
    const std::vector<int> boltFall = {200, 218, 237, 259, 282, 307, 335, 365, 398, 434, 1028};
    SkillRepository repository;
    for (size_t i = 0; i < std::size(levels); ++i) {
        for (SkillEnum skill : {MagicMissile, FireBall, MagicSpear})
            EXPECT_EQ(repository.GetDamageUpgradeCost(skill, levels[i]), cheap[i]) << "level " << levels[i];
        EXPECT_EQ(repository.GetDamageUpgradeCost(BoltFall, levels[i]), boltFall[i]) << "level " << levels[i];
    }
}

// At level 100'000 the power is far beyond what an int holds, and converting such a float to int
// is undefined in C++, so the price has to be capped first. Level 0 gives 60 / 1.09 = 55.05, so
// 55.
TEST(SkillRepository, PricesOutsidePlayStayDefined) {
    SkillRepository repository;
    EXPECT_EQ(repository.GetDamageUpgradeCost(FireBall, INT_MAX), INT_MAX);
    EXPECT_EQ(repository.GetDamageUpgradeCost(FireBall, 100'000), INT_MAX);
    // Below level 1 the power shrinks the price towards 0.
    EXPECT_EQ(repository.GetDamageUpgradeCost(FireBall, 0), 55);
    EXPECT_EQ(repository.GetDamageUpgradeCost(FireBall, INT_MIN), 0);
}

TEST(SkillRepository, FixedValuesPerSpell) {
    struct Row {
        SkillEnum skill;
        float cooldown;
        float radius;
    };
    SkillRepository repository;
    for (const Row& row : {Row{MagicMissile, 0.2f, 2.f}, Row{FireBall, 5.f, 8.f}, Row{MagicSpear, 2.f, 2.f},
                           Row{BoltFall, 30.f, 4.f}}) {
        EXPECT_EQ(repository.GetCooldown(row.skill), row.cooldown);
        EXPECT_EQ(repository.GetSkillExplosionRadius(row.skill), row.radius);
    }
    // 4 and -1 lie just outside the spell values; a cast can produce them, so the lookup must
    // refuse them rather than index with them.
    EXPECT_THROW(repository.Get(static_cast<SkillEnum>(4)), std::invalid_argument);
    EXPECT_THROW(repository.GetDamage(static_cast<SkillEnum>(-1), 1), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
