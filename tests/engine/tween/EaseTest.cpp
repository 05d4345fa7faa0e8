/*
 * Checks the easing curves as plain functions of time from 0 to 1. One test sweeps the whole enum
 * for exact end values, a table compares chosen points with hand-written formulas, and two more
 * look at the shape of the out-back and out-bounce curves.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The sweep relies on Linear being the first and InOutBounce the last enumerator with no gaps
    // between; a curve placed outside that range would go untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        // Exact comparison on purpose, so that a finished tween lands on its target and not just
        // near it.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f);
    }
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<Point> {};

TEST_P(EaseValues, MatchesTheDefinition) {
    const Point& p = GetParam();
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f);
}

constexpr float S = 1.70158f;  // out-back overshoot
constexpr float K = 7.5625f;   // out-bounce

// Expected values are written as formulas where that shows their origin. In-out curves use half
// the range for each side: InOutCirc at 0.75 is (1 + sqrt(1 - 0.5^2)) / 2, about 0.93301.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(
        Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::OutQuad, 0.5f, 0.75f},
        Point{Ease::OutQuad, 0.25f, 1.f - 0.75f * 0.75f},
        // 1 + (s+1)(t-1)^3 + s(t-1)^2
        Point{Ease::OutBack, 0.5f, 1.f + (S + 1.f) * -0.125f + S * 0.25f},
        Point{Ease::OutBack, 0.8f, 1.f + (S + 1.f) * -0.008f + S * 0.04f},
        // the four out-bounce pieces
        Point{Ease::OutBounce, 0.2f, K * 0.04f},
        Point{Ease::OutBounce, 0.5f, K*(0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        Point{Ease::OutBounce, 0.8f, K*(0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f},
        Point{Ease::OutBounce, 0.95f, K*(0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        Point{Ease::InOutCubic, 0.25f, 4.f * 0.25f * 0.25f * 0.25f}, Point{Ease::InOutCubic, 0.5f, 0.5f},
        Point{Ease::InOutCubic, 0.75f, 1.f - 0.5f * 0.5f * 0.5f / 2.f}, Point{Ease::InQuad, 0.5f, 0.25f},
        Point{Ease::InOutQuad, 0.25f, 0.125f},
        // the whole powers, on both halves of the in-out curves
        Point{Ease::InOutQuad, 0.75f, 0.875f}, Point{Ease::OutCubic, 0.5f, 0.875f},
        Point{Ease::OutQuart, 0.5f, 0.9375f}, Point{Ease::InOutQuart, 0.25f, 0.03125f},
        Point{Ease::InOutQuart, 0.75f, 0.96875f}, Point{Ease::InQuint, 0.5f, 0.03125f},
        Point{Ease::OutQuint, 0.5f, 0.96875f}, Point{Ease::InOutQuint, 0.25f, 0.015625f},
        Point{Ease::InOutQuint, 0.75f, 0.984375f}, Point{Ease::InOutCirc, 0.75f, 0.9330127f}));

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0.f;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.f));
    // The slope is zero at t = 1 - 2s / (3(s + 1)), about 0.58, where the curve reaches about
    // 1.1000. A thousand samples come close enough for the tolerance.
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

TEST(EaseTest, OutBounceIsContinuousAtItsBreakpoints) {
    for (float b : {1.f / 2.75f, 2.f / 2.75f, 2.5f / 2.75f}) {
        SCOPED_TRACE(b);
        // Near 1 / 2.75 the curve falls by about 0.00055 on the left and 0.00028 on the right, so
        // 0.002 allows for the slope but not for a jump.
        EXPECT_NEAR(Evaluate(Ease::OutBounce, b - 1e-4f), Evaluate(Ease::OutBounce, b + 1e-4f), 2e-3f);
        EXPECT_NEAR(Evaluate(Ease::OutBounce, b), 1.f, 1e-5f);  // every piece touches 1 where it starts
    }
}

}  // namespace
