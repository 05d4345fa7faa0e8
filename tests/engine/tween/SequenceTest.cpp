/*
 * Builds sequences out of moves, intervals, callbacks and other sequences, advances the fixture's
 * clock and checks positions and the order of events. The fixture's Note callbacks write into a
 * shared log, while lambdas record values at the moment a callback fires. Several tests jump far
 * ahead in one update, since the result must not depend on frame size. A sequence is filled before
 * its first update, and after that or once nested it takes no more items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/Object.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::STEP;
using tweentest::TweenFixture;

namespace {

using Log = std::vector<std::string>;

// Where a linear 0 -> 1 move placed at [start, start + length] stands at `time`.
float Along(float time, float start, float length) {
    // Clamping gives 0 before the move starts and 1 after it ends, so one formula serves for the
    // whole timeline.
    return std::clamp((time - start) / length, 0.f, 1.f);
}

TEST_F(TweenFixture, ItemsArePlacedWhereTheyAreAdded) {
    float v[7] = {};
    Sequence s = tweens.CreateSequence();
    s.Append(MoveTo(v[0], 1.f, 1.f));                   // a
    s.Append(MoveTo(v[1], 1.f, 1.f));                   // b after a
    s.Join(MoveTo(v[2], 1.f, 0.5f));                    // c with b
    s.Insert(0.25f, MoveTo(v[3], 1.f, 0.5f));           // d at 0.25
    s.Prepend(MoveTo(v[4], 1.f, 0.5f));                 // e first, the rest 0.5 later
    s.Append(MoveTo(v[5], 1.f, 0.5f).SetDelay(0.25f));  // f: its delay moves it
    s.AppendInterval(0.5f);
    s.Join(MoveTo(v[6], 1.f, 0.25f));  // g with the interval
    struct Place {
        float start, length;
    };
    // Prepend moves what was already placed by 0.5, so a goes from 0 to 0.5 and d from 0.25 to
    // 0.75. b then ends at 2.5, f starts 0.25 after that at 2.75, and the interval runs from 3.25
    // to 3.75.
    const Place expected[7] = {{0.5f, 1.f}, {1.5f, 1.f},   {1.5f, 0.5f},  {0.75f, 0.5f},
                               {0.f, 0.5f}, {2.75f, 0.5f}, {3.25f, 0.25f}};
    EXPECT_EQ(s.Duration(), 3.75f);
    // Steps of 1/8 are exact in binary, so the samples hit starts and ends precisely. The loop
    // runs past 3.75 to see the values hold.
    for (float time = 0.125f; time <= 4.f; time += 0.125f) {
        Advance(0.125f);
        for (int i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(v[i], Along(time, expected[i].start, expected[i].length))
                << "item " << i << " at " << time;
    }
    EXPECT_FALSE(s.IsActive());
}

class SequenceSteps : public TweenFixture, public ::testing::WithParamInterface<float> {};

// Both moves act on x. The second must read its start when it is reached; reading it at creation
// would make it run from 0 instead of 5.
TEST_P(SequenceSteps, CallbacksFireOnceInTimelineOrderAndChainedMovesReadTheirStartWhenReached) {
    const float step = GetParam();
    float x = 0.f, other = 0.f;
    std::vector<float> seen;
    Sequence s = tweens.CreateSequence();
    s.InsertCallback(0.f, Note("start"))
        .Append(MoveTo(x, 5.f, 1.f))
        .AppendCallback([&] { seen.push_back(x); })
        .Append(MoveTo(x, 10.f, 1.f))
        .AppendCallback([&] { seen.push_back(x); })
        .OnComplete(Note("complete"));
    MoveTo(other, 10.f, 1.f).OnComplete(Note("elsewhere"));  // unrelated, only to share the update
    Advance(step);
    EXPECT_EQ(log.front(), "start");  // time 0 fires on the first update
    if (step < 1.f) {
        // Halfway through the second move: 5 + 0.5 * 5 = 7.5. The 10 s step skips this, as it ends
        // the sequence at once.
        while (s.Elapsed() < 1.5f)
            Advance(step);
        EXPECT_FLOAT_EQ(x, 7.5f);  // the second move started from 5, not from 0
    }
    for (int i = 0; i < 1000 && s.IsActive(); ++i)
        Advance(step);
    // Even in one big step the callback at 1 s must see 5. Moving x straight to its end before
    // firing callbacks would give 10 twice.
    EXPECT_EQ(seen, (std::vector<float>{5.f, 10.f}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    EXPECT_EQ(x, 10.f);
    EXPECT_FALSE(s.IsActive());
}

// A coarse frame, a fine one, and a step longer than the whole timeline.
INSTANTIATE_TEST_SUITE_P(StepSizes, SequenceSteps, ::testing::Values(0.25f, STEP, 10.f));

class SequenceFinish : public TweenFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SequenceFinish, FinishFiresWhatIsLeftInOrderAndCutShortSkipsIt) {
    const bool withCallbacks = GetParam();
    float x = 0.f;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveTo(x, 1.f, 2.f).OnComplete(Note("move")))
        .InsertCallback(0.5f, Note("a"))
        .InsertCallback(1.f, Note("b"))
        .InsertCallback(1.5f, Note("c"))
        .OnComplete(Note("done"));
    // Stops between a at 0.5 and b at 1, so one callback is spent and two are left.
    Advance(0.75f);
    EXPECT_EQ(log, Log{"a"});
    s.Complete(withCallbacks);
    // The flag covers the inserted callbacks and the child's own OnComplete. The sequence's own
    // "done" fires either way.
    EXPECT_EQ(log, withCallbacks ? (Log{"a", "b", "c", "move", "done"}) : (Log{"a", "done"}));
    EXPECT_EQ(x, 1.f);
    EXPECT_FALSE(s.IsActive());
    // Later updates must not fire the skipped or spent callbacks again.
    Advance(5.f);
    EXPECT_EQ(log.size(), withCallbacks ? 5u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SequenceFinish, ::testing::Bool());

TEST_F(TweenFixture, CallbackSeesEveryChildAtItsOwnTime) {
    float x = 0.f, y = 0.f;
    std::vector<float> seen;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveTo(x, 4.f, 4.f))
        .InsertCallback(1.f, [&] { seen.push_back(x); })
        .InsertCallback(3.f, [&] { seen.push_back(x); })
        .InsertCallback(2.f, [&] { y = 100.f; })
        .Insert(2.f, MoveTo(y, 101.f, 1.f));  // added after the callback: starts after it, from 100
    // One update across the whole sequence, so children have to be brought to each callback's time
    // in turn. x covers 4 in 4 s and is therefore 1 and 3 at those times.
    Advance(10.f);
    EXPECT_EQ(seen, (std::vector<float>{1.f, 3.f}));
    // Callback and move share time 2, where the order of adding decides. The other order would
    // start the move from 0, with the callback then interfering with y.
    EXPECT_EQ(y, 101.f);
    s = tweens.CreateSequence();
    s.Append(MoveTo(x, 0.f, 1.f)).Insert(0.5f, MoveTo(y, 0.f, 1.f));
    Advance(0.75f);
    EXPECT_FLOAT_EQ(y, 101.f * 0.75f);  // y started from 101 at 0.5 and moved 0.25 of 1 s
}

struct LoopCase {
    LoopType type;
    // Restart is half a second into the first move, at 2.5. Yoyo is half a second back from the
    // end, at 10 - 2.5 = 7.5.
    float at2_5;  // x at 2.5 s: half a second into the second cycle
    float end;
};

class SequenceLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SequenceLoops, Cycles) {
    const LoopCase& c = GetParam();
    float x = 0.f;
    std::vector<float> atCycleStart;
    Sequence s = tweens.CreateSequence();
    s.InsertCallback(0.f, [&] { atCycleStart.push_back(x); })
        .Append(MoveTo(x, 5.f, 1.f))
        .Append(MoveTo(x, 10.f, 1.f));
    s.SetLoops(2, c.type);
    Advance(2.5f);
    EXPECT_FLOAT_EQ(x, c.at2_5);
    // Goes to 4.5 s, beyond the two cycles of 2 s each, so the sequence has to stop by itself.
    Advance(2.f);
    EXPECT_EQ(x, c.end);
    // Restart snaps both moves back (the second to 5, then the first to 0) before
    // the next cycle's time-0 callback; a yoyo passes time 0 again on its way back.
    EXPECT_EQ(atCycleStart, (std::vector<float>{0.f, 0.f}));
    EXPECT_FALSE(s.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Types, SequenceLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 2.5f, 10.f},
                                           LoopCase{LoopType::Yoyo, 7.5f, 0.f}));

TEST_F(TweenFixture, ForEverBlendableBobAddsToOtherMovement) {
    // An icon bobbing down and up for ever, relative and blended, while something
    // else moves it too.
    float y = 0.f;
    // Blended tweens share this getter and setter: each adds its change to the current value, so
    // neither overwrites the other.
    auto get = [&] { return y; };
    auto set = [&](float v) { y = v; };
    Sequence bob = tweens.CreateSequence();
    bob.Append(tweens.To<float>(get, set, -50.f, 2.f).SetRelative().SetBlendable().SetEase(Ease::InOutCubic))
        .Append(tweens.To<float>(get, set, 50.f, 2.f).SetRelative().SetBlendable().SetEase(Ease::InOutCubic))
        .SetLoops(-1);
    tweens.To<float>(get, set, 30.f, 1.f).SetRelative().SetBlendable().SetEase(Ease::Linear);
    for (int i = 0; i < 9 * 64; ++i)
        Advance(STEP);  // two cycles and a second
    // At 9 s two bobs of 4 s have cancelled out and the third is 1 s into its 2 s descent.
    // InOutCubic is 0.5 there, which gives -25, and the finished extra move adds 30.
    EXPECT_NEAR(y, -25.f + 30.f, 1e-3f);
    for (int i = 0; i < 64; ++i)
        Advance(STEP);
    // One second later the descent is complete, so the bob stands at -50.
    EXPECT_NEAR(y, -50.f + 30.f, 1e-3f);
    bob.Complete();  // for ever: nothing
    EXPECT_TRUE(bob.IsActive());
}

TEST_F(TweenFixture, SequenceTimeBaseAndEasing) {
    float x = 0.f, y = 0.f, z = 0.f;
    Sequence real = tweens.CreateSequence();
    // SetUpdate(true) makes the sequence follow the second argument of Update, real time, instead
    // of game time.
    real.Append(MoveTo(x, 1.f, 1.f)).SetUpdate(true);
    Sequence game = tweens.CreateSequence();
    game.Append(MoveTo(y, 1.f, 1.f));
    Sequence eased = tweens.CreateSequence();
    eased.Append(MoveTo(z, 1.f, 1.f)).SetEase(Ease::InQuad);
    tweens.Update(0.f, 0.5f);  // paused game, half a real second
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.f);
    EXPECT_EQ(z, 0.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // InQuad turns 0.5 into 0.25 before the linear child sees it.
    EXPECT_FLOAT_EQ(z, 0.25f);  // the easing shapes the whole timeline
}

TEST_F(TweenFixture, NestedSequencesPlayInsideTheirParent) {
    float x = 0.f, y = 0.f;
    Sequence inner = tweens.CreateSequence();
    inner.Append(MoveTo(x, 1.f, 1.f)).AppendCallback(Note("inner")).SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.AppendInterval(1.f).Append(inner).Append(MoveTo(y, 1.f, 1.f)).OnComplete(Note("outer"));
    // An interval of 1, two inner cycles of 1 and a move of 1: the loops of the nested sequence
    // count towards the length.
    EXPECT_EQ(outer.Duration(), 4.f);
    // The inner sequence starts at 1, so it is at 1.5 of its own time, halfway through the second
    // cycle, with its callback fired once.
    Advance(2.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // second cycle of the inner sequence
    EXPECT_EQ(log, Log{"inner"});
    EXPECT_TRUE(inner.IsActive());
    Advance(1.f);
    EXPECT_EQ(x, 1.f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Advance(0.5f);
    EXPECT_EQ(log, (Log{"inner", "inner", "outer"}));
    EXPECT_FALSE(inner.IsActive());

    // One long update through everything ends every child exactly at its end.
    x = y = 0.f;
    Sequence again = tweens.CreateSequence();
    Sequence nested = tweens.CreateSequence();
    // 0.7 and 0.3 have no exact binary form, so the exact comparisons below hold only if each
    // child is set to its end value rather than reaching it by adding.
    nested.Append(MoveTo(x, 3.f, 0.7f).SetEase(Ease::OutQuad));
    again.Append(nested).Append(MoveTo(y, 3.f, 0.3f).SetEase(Ease::InOutCubic));
    Advance(100.f);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(y, 3.f);
}

TEST_F(TweenFixture, SequenceKilledByItsOwnCallbackStopsThere) {
    float x = 0.f, y = 0.f;
    Sequence s = tweens.CreateSequence();
    // The handle is kept so that the test can check later that the child died with the sequence.
    Tween later = MoveTo(y, 1.f, 1.f);
    s.Append(MoveTo(x, 1.f, 1.f))
        .AppendCallback([&] {
            log.push_back("kill");
            s.Kill();
        })
        .Append(later)
        .AppendCallback(Note("after"))
        .OnKill(Note("killed"))
        .OnComplete(Note("complete"));
    // Callback and later items fall in the same update, so the kill must break off the pass
    // already under way.
    Advance(5.f);
    // A kill is not a completion: OnKill fires, OnComplete does not.
    EXPECT_EQ(log, (Log{"kill", "killed"}));
    EXPECT_EQ(x, 1.f);
    // The child after the callback never got to write, though the update reached well past it.
    EXPECT_EQ(y, 0.f);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

class SequenceSelfComplete : public TweenFixture, public ::testing::WithParamInterface<bool> {};

// Complete is called from inside the update that is playing the sequence. The inner call fires the
// remaining callbacks, and the interrupted update must not repeat them when it resumes.
TEST_P(SequenceSelfComplete, CompletedByItsOwnCallbackFiresTheRestOnceAndStaysAtTheEnd) {
    const bool autoKill = GetParam();
    float x = 0.f;
    Sequence s = tweens.CreateSequence();
    s.Insert(0.f, MoveTo(x, 1.f, 2.f))  // still running when the callback completes the sequence
        .InsertCallback(0.5f,
                        [&] {
                            log.push_back("a");
                            s.Complete();
                        })
        .InsertCallback(0.5f, Note("a2"))
        .InsertCallback(1.f, Note("b"))
        .OnComplete(Note("done"))
        .SetAutoKill(autoKill);
    Advance(0.75f);
    EXPECT_EQ(log, (Log{"a", "a2", "b", "done"}));
    // The interrupted update was heading for 0.75 s, where x would be 0.375; it must not write
    // that over the end value.
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(s.IsActive(), !autoKill);
    // With auto-kill the handle is dead and reports false for both. Without it the sequence stays,
    // finished, and can still be asked.
    EXPECT_EQ(s.IsComplete(), !autoKill);
    Advance(5.f);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(x, 1.f);
}

INSTANTIATE_TEST_SUITE_P(AutoKill, SequenceSelfComplete, ::testing::Bool());

// Derives from Object because SetLink needs one to watch.
class Box : public Object {
public:
    float Value = 0.f;
};

TEST_F(TweenFixture, LinkedChildStopsWritingWhenItsObjectGoesAndTheSequencePlaysOn) {
    auto box = std::make_unique<Box>();
    // The lambdas use the raw pointer, so the test keeps sole ownership and can destroy the box in
    // the middle of the tween.
    Box* raw = box.get();
    int writes = 0;
    float x = 0.f;
    Sequence s = tweens.CreateSequence();
    s.Join(tweens
               .To<float>([raw] { return raw->Value; },
                          [raw, &writes](float v) {
                              raw->Value = v;
                              ++writes;
                          },
                          1.f, 1.f)
               .SetLink(raw))
        .Join(MoveTo(x, 1.f, 1.f))
        .OnComplete(Note("done"));
    Advance(0.25f);
    EXPECT_EQ(writes, 1);
    // From here the getter and setter would touch freed memory, so the link has to stop the child
    // before its next read or write.
    box.reset();
    Advance(1.f);
    EXPECT_EQ(writes, 1);
    // The loss of one child must not end the sequence: the other still arrives and "done" fires.
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(log, Log{"done"});
}

TEST_F(TweenFixture, StartedOrNestedSequencesTakeNoMoreItems) {
    float x = 0.f, y = 0.f;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveTo(x, 1.f, 1.f));
    // The first update starts the sequence and so fixes its list of items.
    Advance(0.25f);
    Tween late = MoveTo(y, 1.f, 1.f);
    s.Append(late).AppendInterval(5.f);  // ignored: s has started
    EXPECT_EQ(s.Duration(), 1.f);
    Advance(0.5f);
    // A refused tween is not lost or killed; it runs as a normal one, halfway after 0.5 s.
    EXPECT_FLOAT_EQ(y, 0.5f);  // still on its own

    Sequence outer = tweens.CreateSequence();
    Sequence inner = tweens.CreateSequence();
    // Appending hands inner over to outer even though it is empty, which is what closes it to
    // further items.
    outer.Append(inner);
    inner.Append(MoveTo(y, 1.f, 1.f));   // ignored: inner belongs to outer now
    outer.Append(outer);                 // never itself
    EXPECT_EQ(tweens.ActiveCount(), 4);  // s, late, outer and the move inner refused
    // Only the empty inner is inside, so the refused move and the attempt to nest outer in itself
    // have added no time.
    EXPECT_EQ(outer.Duration(), 0.f);
}

}  // namespace
