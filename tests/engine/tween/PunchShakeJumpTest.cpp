/*
 * Runs punch, shake and jump tweens on a vector and checks the path they write, not just where
 * they end. Punches and shakes are recorded in fine steps as offsets from HOME, and the tests then
 * look at direction, size and timing in that list. Jumps are sampled at quarter points against a
 * straight line plus a hop. Shakes draw on a seeded random source, so whole runs can be compared
 * with each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

// A power of two, so the steps add up without rounding: half a second is exactly 512 of them.
constexpr float FINE = 1.f / 1024.f;
// Not the origin, so a tween that wrote bare offsets instead of adding them to the start would be
// noticed.
const glm::vec3 HOME(1.f, 2.f, 3.f);

// Runs a vector tween to its end in fine steps; returns the offsets from HOME it wrote.
std::vector<glm::vec3> Record(TweenManager& tweens, glm::vec3& p, const std::function<Tween()>& make) {
    std::vector<glm::vec3> offsets;
    Tween t = make();
    // The count limit turns a tween that never ends into a failed test rather than a hang.
    for (int i = 0; i < 100000 && t.IsActive(); ++i) {
        tweens.Update(FINE, FINE);
        // Stored after the update, so entry i belongs to time (i + 1) * FINE and the last entry is
        // the one written as the tween ended.
        offsets.push_back(p - HOME);
    }
    return offsets;
}

// ---- punch ---------------------------------------------------------------------

struct PunchCase {
    glm::vec3 punch;
    float duration;
    int vibrato;
    float elasticity;
};

class PunchTween : public TweenFixture, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTween, SwingsAlongThePunchWithinItsStrengthAndComesHome) {
    const PunchCase& c = GetParam();
    glm::vec3 p = HOME;
    auto offsets = Record(tweens, p, [&] {
        return tweens.Punch([&] { return p; }, [&](glm::vec3 v) { p = v; }, c.punch, c.duration, c.vibrato,
                            c.elasticity);
    });
    // Exact, because the end must restore the start value without leftover drift.
    EXPECT_EQ(p, HOME);
    float strength = glm::length(c.punch);
    glm::vec3 dir = c.punch / strength;
    float most = 0.f, least = 0.f;
    size_t mostAt = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        glm::vec3 o = offsets[i];
        // The cross product of parallel vectors is zero, so its length measures how far the offset
        // leaves the line.
        EXPECT_LT(glm::length(glm::cross(o, dir)), 1e-4f) << "off the punch line";
        // Signed distance along the punch: positive on the way out, negative behind home.
        float along = glm::dot(o, dir);
        if (along > most) most = along, mostAt = i;
        least = std::min(least, along);
    }
    // Number of segments: vibrato per second times the duration, but at least 2, one out and one
    // home. For example 10 * 0.5 gives 5, and 1 * 0.5 gives 0 and so 2.
    int n = std::max(2, static_cast<int>(std::floor(c.vibrato * c.duration)));
    EXPECT_NEAR(most, strength, 1e-3f);
    EXPECT_GE(least, -strength * c.elasticity - 1e-4f);
    // With two segments there is no swing between the first peak and home, and with zero
    // elasticity the backward swings have no length.
    if (c.elasticity > 0.f && n > 2) {
        EXPECT_LT(least, 0.f);  // it swings back past home
    }
    // The first segment is the shortest: 1 / (1 + 2 + ... + N) of the duration.
    float firstEnd = c.duration * 2.f / static_cast<float>(n * (n + 1));
    // With N = 5 and 0.5 s the peak is due at 0.5 * 2 / 30, about 0.033 s or 34 steps. The + 1
    // turns the index into a time, and two steps of slack cover the sampling.
    EXPECT_NEAR((mostAt + 1) * FINE, firstEnd, 2.f * FINE);
}

INSTANTIATE_TEST_SUITE_P(Cases, PunchTween,
                         ::testing::Values(PunchCase{{0.5f, 0.5f, 0.5f}, 0.5f, 1, 1.f},   // N = 2
                                           PunchCase{{0.f, 2.f, 0.f}, 0.5f, 10, 1.f},     // N = 5
                                           PunchCase{{1.f, 1.f, 0.f}, 1.f, 6, 0.5f},      // N = 6
                                           PunchCase{{0.f, 0.f, -3.f}, 0.3f, 10, 0.f}));  // N = 3

// ---- shake ---------------------------------------------------------------------

std::vector<glm::vec3> ShakeRun(uint64_t seed, glm::vec3 strength, float randomness, bool fadeOut) {
    // A fresh generator and manager for each run make the result depend on the arguments alone.
    // The generator is declared first so that it outlives the manager.
    Random random(seed);
    TweenManager tweens(random);
    glm::vec3 p = HOME;
    return Record(tweens, p, [&] {
        return tweens.Shake([&] { return p; }, [&](glm::vec3 v) { p = v; }, 0.5f, strength, 10, randomness,
                            false, fadeOut);
    });
}

TEST(ShakeTween, StaysWithinStrengthEndsHomeAndRepeatsWithTheSeed) {
    const glm::vec3 strength(10.f, 4.f, 6.f);
    auto run = ShakeRun(11, strength, 90.f, true);
    // Half a second should give about 512 entries; a run that ended at once would pass the limits
    // below without testing them.
    ASSERT_GT(run.size(), 100u);
    EXPECT_EQ(run.back(), glm::vec3(0.f));
    float biggest = 0.f;
    for (glm::vec3 o : run) {
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(o[k]), strength[k] + 1e-4f);
        // Dividing by the strength turns each axis into a fraction, so unequal axes can be
        // measured together.
        biggest = std::max(biggest, glm::length(o / strength));
    }
    EXPECT_GT(biggest, 0.9f);  // the first swing has the full strength
    EXPECT_EQ(run, ShakeRun(11, strength, 90.f, true));
    // A different seed must change the path, or the equality above could hold for a shake that
    // ignores the generator.
    EXPECT_NE(run, ShakeRun(12, strength, 90.f, true));
}

TEST(ShakeTween, FadeOutShrinksTheSwingsAndWithoutItTheyStay) {
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade);
        auto run = ShakeRun(3, glm::vec3(10.f), 90.f, fade);
        // The last fifth of the time runs towards home from the fourth waypoint:
        // 40 % of the strength with fading, full strength without.
        float late = 0.f;
        // With 512 entries this starts at 409. With fading, the limit is 10 * (1 - 3/5) = 4, the
        // size of the fourth of five waypoints.
        for (size_t i = run.size() * 4 / 5; i < run.size(); ++i)
            late = std::max(late, glm::length(run[i]));
        if (fade)
            EXPECT_LE(late, 4.f + 1e-3f);
        else
            EXPECT_GT(late, 9.f);
    }
}

TEST(ShakeTween, NoRandomnessShakesAlongOneLineAndFlatStrengthStaysFlat) {
    auto line = ShakeRun(5, glm::vec3(10.f), 0.f, true);
    // A tenth of the way in lies in the middle of the first swing, well away from home. The check
    // below matters because a near-zero vector would make the cross products vanish for any path.
    glm::vec3 first = line[line.size() / 10];
    ASSERT_GT(glm::length(first), 0.1f);
    for (glm::vec3 o : line)
        EXPECT_LT(glm::length(glm::cross(o, first)), 1e-3f);

    // Exact zero: randomness may turn the swing only within the axes that have strength.
    for (glm::vec3 o : ShakeRun(5, glm::vec3(10.f, 10.f, 0.f), 90.f, true))
        EXPECT_EQ(o.z, 0.f);
}

// ---- jump ----------------------------------------------------------------------

struct JumpCase {
    int count;
    float hop[3];  // fraction of the power above the drifting base at 0.25, 0.5, 0.75
};

class JumpTween : public TweenFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTween, HopsOnTheWayToTheEnd) {
    const JumpCase& c = GetParam();
    const glm::vec3 end(5.f, 0.f, -3.f);
    const float power = 2.f;
    glm::vec3 p = HOME;
    Tween t = tweens.Jump([&] { return p; }, [&](glm::vec3 v) { p = v; }, end, power, c.count, 1.f);
    for (int i = 0; i < 3; ++i) {
        Advance(0.25f);
        float time = 0.25f * (i + 1);
        // The base moves straight from start to end, height included. At 0.25 its y is 2 - 2 *
        // 0.25 = 1.5, so a full hop of power 2 puts p.y at 3.5.
        glm::vec3 base = HOME + (end - HOME) * time;
        SCOPED_TRACE(time);
        EXPECT_FLOAT_EQ(p.x, base.x);
        EXPECT_FLOAT_EQ(p.z, base.z);
        EXPECT_NEAR(p.y, base.y + power * c.hop[i], 1e-5f);
    }
    // The fourth quarter completes the second, and the end must be hit exactly.
    Advance(0.25f);
    EXPECT_EQ(p, end);
    EXPECT_FALSE(t.IsActive());
}

// One hop follows 4t(1 - t), which gives 0.75 at a quarter and 1 in the middle. With two hops the
// middle is a landing, hence 0.
INSTANTIATE_TEST_SUITE_P(Counts, JumpTween,
                         ::testing::Values(JumpCase{2, {1.f, 0.f, 1.f}},        // peaks at 1/4 and 3/4
                                           JumpCase{1, {0.75f, 1.f, 0.75f}},    // one parabola
                                           JumpCase{0, {0.75f, 1.f, 0.75f}}));  // below 1 counts as 1

}  // namespace
