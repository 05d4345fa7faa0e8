// The bulk additions must land on the very bits the one-by-one loop reaches,
// across powers of two, at the clip's end and for steps that round to ties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/audio/RepeatedSum.h"

using engine::AddRepeatedly;

namespace {

struct Walk {
    double Position;
    int64_t Made;  // additions before the position reached the limit (or all of them)
};

// The mixer's own loop: one rounded addition per frame, stopping at the limit.
Walk OneByOne(double position, double step, int64_t count, double limit) {
    for (int64_t i = 0; i < count; ++i) {
        position += step;
        if (position >= limit) return {position, i + 1};
    }
    return {position, count};
}

// Bulk runs with an ordinary addition wherever the bulk stops.
Walk InBulk(double position, double step, int64_t count, double limit) {
    for (int64_t i = 0; i < count; ++i) {
        int64_t made = AddRepeatedly(position, step, count - i, limit);
        EXPECT_LE(made, count - i);
        EXPECT_LT(position, limit);
        i += made;
        if (i >= count) return {position, count};
        position += step;
        if (position >= limit) return {position, i + 1};
    }
    return {position, count};
}

TEST(RepeatedSum, LandsOnTheSameBitsAsOneAdditionAtATime) {
    struct Case {
        const char* Name;
        double Position, Step;
        int64_t Count;
        double Limit;
    };
    const Case cases[] = {
        {"from the start of a clip", 0.0, 0.7318, 5000, 1e6},
        {"across a power of two", 2097000.0, 0.913, 2000, 3e6},
        {"across many powers of two", 1.0, 1.37, 200000, 1e9},
        {"up to the clip's end", 900.25, 1.3700000047683716, 5000, 1000.0},
        {"a limit that is not a whole unit", 10.0, 0.1, 500, 37.3},
        {"a step of a whole frame from a fraction", 0.0100104, 1.0, 3000, 2500.0},
        {"a step that ties at large positions", 1048576.0, 0.5 + 0x1p-33, 4000, 4e6},
        {"a step too small to move it", 4e9, 1e-7, 100, 5e9},
        {"a step the size of the last bit", 8388608.0, 0x1p-29, 1000, 9e6},
    };
    for (const Case& c : cases) {
        Walk one = OneByOne(c.Position, c.Step, c.Count, c.Limit);
        Walk bulk = InBulk(c.Position, c.Step, c.Count, c.Limit);
        EXPECT_EQ(bulk.Position, one.Position) << c.Name;
        EXPECT_EQ(bulk.Made, one.Made) << c.Name;
    }

    // Pitches and clips as the game plays them, many at random.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pitch(0.05, 4.0), where(0.0, 1.0);
    std::uniform_int_distribution<int> frames(1, 4096), length(2, 3000000);
    for (int i = 0; i < 3000; ++i) {
        double step = pitch(rng) * (i % 3 == 0 ? 44100.0 / 48000.0 : 1.0);
        double limit = length(rng);
        double position = std::floor(where(rng) * limit) + (i % 2 ? where(rng) : 0.0);
        int count = frames(rng);
        Walk one = OneByOne(position, step, count, limit);
        Walk bulk = InBulk(position, step, count, limit);
        ASSERT_EQ(bulk.Position, one.Position) << "case " << i;
        ASSERT_EQ(bulk.Made, one.Made) << "case " << i;
    }
}

TEST(RepeatedSum, MakesRunsOfAdditionsAtOnce) {
    double position = 1100.0;
    EXPECT_EQ(AddRepeatedly(position, 0.75, 1024, 1e6), 1024);
    EXPECT_EQ(position, 1100.0 + 0.75 * 1024);
    // It stops short of the next power of two, where the rounding changes.
    double below = 1000.0;
    EXPECT_EQ(AddRepeatedly(below, 0.75, 1024, 1e6), 31);
    EXPECT_EQ(below, 1023.25);
    // Below one frame, and right at the limit, it leaves the addition to the caller.
    double start = 0.25;
    EXPECT_EQ(AddRepeatedly(start, 0.75, 10, 1e6), 0);
    EXPECT_EQ(start, 0.25);
    double end = 99.5;
    EXPECT_EQ(AddRepeatedly(end, 0.75, 10, 100.0), 0);
    EXPECT_EQ(end, 99.5);
}

}  // namespace
