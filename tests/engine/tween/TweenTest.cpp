/*
 * Checks the tween engine by moving plain local variables and comparing them after chosen amounts
 * of time. Tweens reach those locals through getter and setter lambdas that capture by reference,
 * so the locals have to stay alive for as long as the manager is updated. Making a tween normally
 * moves nothing: the first update that gets past the delay reads the start value, with From() and
 * an early Complete() as the exceptions tested here. The fixture's manager is shared by all tweens
 * within one test, which is why active counts and callback order can be checked across several of
 * them. Parameterized suites cover time bases, ways of ending and loop types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::STEP;
using tweentest::TweenFixture;

namespace {

// ---- time bases ------------------------------------------------------------

struct TimeCase {
    float timeScale;
    bool realTime;
    // Counted in frames of 1/60 s for a one-second tween, so game time at scale 0.1 needs 600
    // frames while real time needs 60 at whatever scale.
    int framesToFinish;  // 0: never
};

class TweenTimeScale : public TweenFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TweenTimeScale, GameTimeFollowsTheScaleAndRealTimeIgnoresIt) {
    const TimeCase& c = GetParam();
    constexpr float FRAME = 1.f / 60.f;
    float x = 0.f;
    Tween t = MoveTo(x, 1.f, 1.f).SetUpdate(c.realTime);
    if (c.framesToFinish == 0) {
        // About 33 s of real time at scale 0. The comparison can be exact because a delta of zero
        // adds no progress at all.
        Frames(2000, FRAME, c.timeScale);
        EXPECT_EQ(x, 0.f);
        EXPECT_TRUE(t.IsActive());
        return;
    }
    Frames(c.framesToFinish / 2, FRAME, c.timeScale);
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    // Stops two frames short of the nominal end. 1/60 has no exact binary form, so the summed time
    // may drift and the exact finishing frame is left open.
    Frames(c.framesToFinish / 2 - 2, FRAME, c.timeScale);
    EXPECT_TRUE(t.IsActive()) << "finished early";
    // Goes one frame past the nominal count, for example 30 + 28 + 3 = 61 frames for a count of
    // 60, which absorbs the rounding.
    Frames(3, FRAME, c.timeScale);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(x, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TweenTimeScale,
                         ::testing::Values(TimeCase{1.f, false, 60}, TimeCase{0.1f, false, 600},
                                           TimeCase{0.f, false, 0}, TimeCase{1.f, true, 60},
                                           TimeCase{0.1f, true, 60}, TimeCase{0.f, true, 60}));

TEST_F(TweenFixture, DelayedCallWaitsOnItsOwnTimeBase) {
    int game = 0, real = 0;
    tweens.DelayedCall(0.5f, [&] { ++game; });
    tweens.DelayedCall(
        0.5f, [&] { ++real; }, true);
    Frames(64, STEP, 0.f);  // a paused second
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Frames(64);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
    // A delayed call counts as an active tween until it fires, then leaves the manager.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// ---- start, delay, overshoot -------------------------------------------------

TEST_F(TweenFixture, OvershootPastTheEndFinishesExactlyOnTheEnd) {
    float x = 0.f;
    int completed = 0;
    Tween t = MoveTo(x, 1.f, 1.f).OnComplete([&] { ++completed; });
    Advance(0.6f);
    EXPECT_FLOAT_EQ(x, 0.6f);
    // Total time is now 1.2 s on a 1 s tween. The excess is clamped, so x can be compared exactly
    // with the end value.
    Advance(0.6f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Advance(1.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, StartValueIsReadAfterTheDelayAndTheDelayRemainderCarriesOver) {
    float x = 0.f;
    int started = 0;
    // The end value 10 is absolute: whatever x holds at the start, the tween covers the rest of
    // the way to 10.
    MoveTo(x, 10.f, 1.f).SetDelay(0.5f).OnStart([&] { ++started; });
    Advance(0.25f);
    EXPECT_EQ(started, 0);
    x = 6.f;        // moved by someone else during the delay
    Advance(0.5f);  // 0.25 s past the delay
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(x, 6.f + 4.f * 0.25f);
}

TEST_F(TweenFixture, ZeroDurationFinishesOnItsFirstUpdate) {
    float x = 0.f;
    Tween t = MoveTo(x, 3.f, 0.f);
    EXPECT_EQ(x, 0.f);  // nothing happens before the first update
    // Even an update with no time in it counts as the first one, and that is enough to finish a
    // tween of zero length.
    tweens.Update(0.f, 0.f);
    EXPECT_EQ(x, 3.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    float x = 0.f;
    // Calls To directly because MoveTo sets a linear ease. Out-quad at half time gives 1 - 0.5 *
    // 0.5 = 0.75.
    tweens.To<float>([&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenFixture, TweensMadeDuringAnUpdateStartWithTheNextOne) {
    float a = 0.f, b = 0.f;
    Tween second;
    // The first tween ends with 0.25 s of the update left over. That remainder is not passed on to
    // the new tween, so b is still 0 afterwards.
    MoveTo(a, 1.f, 0.25f).OnComplete([&] { second = MoveTo(b, 1.f, 1.f); });
    Advance(0.5f);  // finishes the first and makes the second
    EXPECT_EQ(b, 0.f);
    EXPECT_TRUE(second.IsActive());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

// ---- complete and kill -------------------------------------------------------

struct EndCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of characters
    // that are valid in an identifier.
    const char* name;
    std::function<void(Tween&)> act;
    float value;  // where x stands afterwards
    int completes;
    int kills;
};

class TweenEnding : public TweenFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnding, ValuesAndCallbacks) {
    const EndCase& c = GetParam();
    float x = 0.f;
    int completes = 0, kills = 0;
    Tween t = MoveTo(x, 10.f, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Advance(0.5f);
    c.act(t);
    EXPECT_FLOAT_EQ(x, c.value);
    // Enough time to carry a tween that was still running past its end, so an unchanged x shows
    // that it really stopped.
    Advance(1.f);
    EXPECT_FLOAT_EQ(x, c.value) << "moved after it ended";
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
    EXPECT_FALSE(t.IsActive());
    t.Kill();  // on a dead handle: nothing
    t.Complete();
    EXPECT_EQ(kills, c.kills);
}

// Half way through, x is 5. A plain kill leaves it there and skips OnComplete, while the
// completing forms jump to 10 first. All four fire OnKill once.
INSTANTIATE_TEST_SUITE_P(
    Control, TweenEnding,
    ::testing::Values(EndCase{"Kill", [](Tween& t) { t.Kill(); }, 5.f, 0, 1},
                      EndCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, 10.f, 1, 1},
                      EndCase{"Complete", [](Tween& t) { t.Complete(); }, 10.f, 1, 1},
                      EndCase{"CompleteCutShort", [](Tween& t) { t.Complete(false); }, 10.f, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, CompletingBeforeTheStartReadsTheStartAndFiresOnStart) {
    float x = 4.f;
    std::vector<float> seen;
    Tween t = MoveTo(x, 10.f, 1.f).SetRelative().OnStart([&] { seen.push_back(x); }).OnComplete([&] {
        seen.push_back(x);
    });
    // No update has run yet, so completing has to do the start step first: OnStart sees the
    // untouched 4, then the relative end 4 + 10 = 14 is written before OnComplete.
    t.Complete();
    EXPECT_EQ(seen, (std::vector<float>{4.f, 14.f}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, AutoKillOffKeepsACompleteTweenQueryable) {
    float x = 0.f;
    Tween t = MoveTo(x, 1.f, 0.5f).SetAutoKill(false);
    Advance(1.f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 1);
    // A dead handle answers false even though the tween had completed, so completion can be
    // queried only while the tween is kept.
    t.Kill();
    EXPECT_FALSE(t.IsComplete());
}

// ---- loops -------------------------------------------------------------------

struct LoopCase {
    LoopType type;
    float at[3];  // x at 0.25 s into each of the three cycles
    float end;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EachCycle) {
    const LoopCase& c = GetParam();
    float x = 0.f;
    Tween t = MoveTo(x, 1.f, 1.f).SetLoops(3, c.type);
    // The quarter-second offset keeps each sample away from a cycle boundary, where the loop count
    // and the value would depend on which side the time falls.
    Advance(0.25f);
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_FLOAT_EQ(x, c.at[cycle]);
        EXPECT_EQ(t.CompletedLoops(), cycle);
        Advance(1.f);
    }
    EXPECT_FLOAT_EQ(x, c.end);
    EXPECT_FALSE(t.IsActive());
}

// Yoyo runs its second cycle backwards, 1 - 0.25 = 0.75, and with three cycles ends going forward
// at 1. Incremental starts each cycle where the last one ended, giving 1.25, then 2.25, and an end
// of 3.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, {0.25f, 0.25f, 0.25f}, 1.f},
                                           LoopCase{LoopType::Yoyo, {0.25f, 0.75f, 0.25f}, 1.f},
                                           LoopCase{LoopType::Incremental, {0.25f, 1.25f, 2.25f}, 3.f}));

TEST_F(TweenFixture, ForEverLoopsNeverCompleteAndDelayComesOnce) {
    float x = 0.f;
    Tween t = MoveTo(x, 1.f, 1.f).SetLoops(-1, LoopType::Yoyo).SetDelay(0.5f);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    Advance(1.f);  // 1.25 s in: the way back
    EXPECT_FLOAT_EQ(x, 0.75f);
    // 1000 s is 500 full round trips of 2 s, so x must come back to the same 0.75. A delay
    // repeated on each cycle would shift it.
    for (int i = 0; i < 1000; ++i)
        Advance(1.f);
    EXPECT_FLOAT_EQ(x, 0.75f);  // the delay is not repeated
    // With endless loops there is no final value to jump to, so the call leaves the tween running
    // and x where it was.
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_TRUE(std::isinf(t.Duration()));
}

// ---- relative, from, snapping, blendable, vectors, rotations -----------------

TEST_F(TweenFixture, RelativeEndIsResolvedWhenTheTweenStarts) {
    float x = 5.f;
    MoveTo(x, 3.f, 1.f).SetRelative();
    x = 10.f;
    Advance(2.f);
    EXPECT_EQ(x, 13.f);
}

TEST_F(TweenFixture, FromJumpsAtOnceAndReturnsToTheCurrentValue) {
    glm::vec3 p(1.f, 2.f, 3.f);
    auto get = [&] { return p; };
    auto set = [&](glm::vec3 v) { p = v; };
    tweens.To<glm::vec3>(get, set, glm::vec3(9.f, 8.f, 7.f), 1.f).SetEase(Ease::Linear).From();
    EXPECT_EQ(p, glm::vec3(9.f, 8.f, 7.f));
    Advance(0.5f);
    EXPECT_EQ(p, glm::vec3(5.f, 5.f, 5.f));  // component-wise
    Advance(1.f);
    EXPECT_EQ(p, glm::vec3(1.f, 2.f, 3.f));

    float x = 2.f;
    // From moves x on the spot, so SetRelative comes before it: x jumps to 2 + 3 = 5 and then
    // travels back to 2.
    MoveTo(x, 3.f, 1.f).SetRelative().From();
    EXPECT_EQ(x, 5.f);
    Advance(1.f);
    EXPECT_EQ(x, 2.f);
}

TEST_F(TweenFixture, SnappingWritesWholeUnits) {
    glm::vec2 p(0.f);
    std::vector<glm::vec2> written;
    tweens
        .To<glm::vec2>([&] { return p; },
                       [&](glm::vec2 v) {
                           p = v;
                           written.push_back(v);
                       },
                       glm::vec2(10.f, -7.f), 1.f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    for (int i = 0; i < 10; ++i)
        Advance(0.13f);
    ASSERT_FALSE(written.empty());
    for (glm::vec2 v : written)
        EXPECT_EQ(v, glm::round(v));
    // The third write is at 0.39 s: 3.9 rounds to 4 and -2.73 to -3.
    EXPECT_EQ(written[2], glm::vec2(std::round(3.9f), std::round(-7.f * 0.39f)));
    EXPECT_EQ(p, glm::vec2(10.f, -7.f));
}

TEST_F(TweenFixture, BlendableTweensOnOneValueAddUp) {
    float y = 100.f;
    auto get = [&] { return y; };
    auto set = [&](float v) { y = v; };
    // A blendable tween adds only its own change since its last step instead of writing an
    // absolute value. At 0.25 s the two have added 2.5 and -2, so y is 100.5, and the outside 50
    // added later survives.
    tweens.To<float>(get, set, 10.f, 1.f).SetRelative().SetBlendable().SetEase(Ease::Linear);
    tweens.To<float>(get, set, -4.f, 0.5f).SetRelative().SetBlendable().SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(y, 100.f + 2.5f - 2.f);
    y += 50.f;  // any other movement stays too
    Advance(0.25f);
    EXPECT_FLOAT_EQ(y, 150.f + 5.f - 4.f);
    Advance(1.f);
    EXPECT_FLOAT_EQ(y, 150.f + 10.f - 4.f);

    // The same pair without blending: the longer one overwrites the other's work.
    float z = 100.f;
    // Made first, so it reads its start of 100 before the other has written. It also outlasts the
    // shorter one and has the last word at 100 + 10 = 110.
    MoveTo(z, 10.f, 1.f).SetRelative();
    MoveTo(z, -4.f, 0.5f).SetRelative();
    for (int i = 0; i < 6; ++i)
        Advance(0.25f);
    EXPECT_EQ(z, 110.f);
}

TEST_F(TweenFixture, RotationsSlerpTheShortWay) {
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    // The same rotation given with the opposite sign must not go the long way round.
    tweens.To<glm::quat>([&] { return q; }, [&](glm::quat v) { q = v; }, -quarter, 1.f).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.f, 0.01f);
    glm::vec3 axis = glm::axis(q);
    EXPECT_NEAR(std::abs(axis.y), 1.f, 1e-4f);
    Advance(1.f);
    // Quaternion equality compares components, so this also checks that the tween ends on the
    // value as given, sign included, and not on its positive twin.
    EXPECT_EQ(q, -quarter);
}

TEST_F(TweenFixture, FloatHandsOutItsValues) {
    std::vector<float> values;
    tweens.Float(2.f, 4.f, 1.f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    Advance(0.5f);
    Advance(0.5f);
    EXPECT_EQ(values, (std::vector<float>{3.f, 4.f}));
}

// ---- targets, links, active count --------------------------------------------

TEST_F(TweenFixture, OperationsByTarget) {
    int a = 0, b = 0;  // just addresses
    float x = 0.f, y = 0.f, z = 0.f;
    int completed = 0;
    MoveTo(x, 1.f, 1.f).SetTarget(&a).OnComplete([&] { ++completed; });
    Tween forever = MoveTo(y, 1.f, 1.f).SetTarget(&a).SetLoops(-1);
    MoveTo(z, 1.f, 1.f).SetTarget(&b);
    Advance(0.5f);

    EXPECT_EQ(tweens.CompleteAll(&a), 1);  // a for-ever tween cannot be completed
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(z, 0.5f);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&a));

    // Only the endless tween is left on this target, since the completed one has already been
    // removed.
    EXPECT_EQ(tweens.KillAll(&a), 1);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&b));
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_EQ(tweens.KillEverything(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

class Box : public Object {
public:
    float Value = 0.f;
};

TEST_F(TweenFixture, LinkedTweenDiesSilentlyWithItsObject) {
    auto box = std::make_unique<Box>();
    int writes = 0, callbacks = 0;
    // Dangles once the box is reset, so the tween must notice the dead link before it calls either
    // lambda.
    Box* raw = box.get();
    Tween t = tweens
                  .To<float>([raw] { return raw->Value; },
                             [raw, &writes](float v) {
                                 raw->Value = v;
                                 ++writes;
                             },
                             1.f, 1.f)
                  .SetLink(box.get())
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Advance(0.25f);
    EXPECT_EQ(writes, 1);
    box.reset();
    Box other;  // may take the freed slot: the link must still read as gone
    Advance(0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, ActiveCountCountsIndependentTweensAndSequences) {
    float x = 0.f, y = 0.f, z = 0.f;
    Tween a = MoveTo(x, 1.f, 1.f);
    Tween b = MoveTo(y, 1.f, 1.f);
    MoveTo(z, 1.f, 5.f);
    EXPECT_EQ(tweens.ActiveCount(), 3);
    Sequence s = tweens.CreateSequence();
    // Appending hands both tweens to the sequence, which then counts as one: the sequence and the
    // tween on z make 2.
    s.Append(a).Append(b);
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_TRUE(a.IsActive());
    a.Kill();  // nested: the sequence drives it
    EXPECT_TRUE(a.IsActive());
    // The two appended tweens take 1 + 1 = 2 s in a row, so the sequence is over while the 5 s
    // tween still runs.
    Advance(2.5f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

// ---- changes from inside callbacks ---------------------------------------------

TEST_F(TweenFixture, CallbacksMayKillCompleteAndCreateTweens) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    int aUpdates = 0, bUpdates = 0, made = 0;
    // Declared ahead of the tweens because the callback captures the handles by reference and uses
    // them only when it runs, after all three are assigned.
    Tween ta, tb, tc;
    ta = MoveTo(a, 1.f, 1.f).OnUpdate([&] {
        ++aUpdates;
        ta.Kill();  // itself
        tb.Kill();  // one later in the list
        tc.Complete();
        for (int i = 0; i < 600; ++i) {  // enough to grow the table mid-update
            MoveTo(d, 1.f, 1.f).OnStart([&] { ++made; });
        }
    });
    tb = MoveTo(b, 1.f, 1.f).OnUpdate([&] { ++bUpdates; });
    tc = MoveTo(c, 1.f, 1.f);
    Advance(0.25f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(bUpdates, 0);
    // The value is written before OnUpdate fires, so a keeps its 0.25 although the tween kills
    // itself there.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.f);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(tweens.ActiveCount(), 600);
    Advance(0.25f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(made, 600);
}

TEST_F(TweenFixture, CallbackMayReplaceItselfOrEndEverything) {
    float x = 0.f, y = 0.f;
    std::vector<int> calls;
    Tween t;
    // The captured vector owns heap memory, so destroying the callback while it runs would break
    // the second read of big.
    t = MoveTo(x, 1.f, 2.f).OnUpdate([&, big = std::vector<int>{1, 3}] {
        calls.push_back(big[0]);
        t.OnUpdate([&] { calls.push_back(2); });  // replaces the running callback...
        calls.push_back(big[1]);                  // ...which still uses what it holds
    });
    MoveTo(y, 1.f, 1.f).OnComplete([&] { tweens.KillEverything(); });
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 2}));
    // At 1.5 s t still has half a second to go, so only KillEverything can have ended it.
    Advance(1.f);  // y completes and kills everything, t included
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
