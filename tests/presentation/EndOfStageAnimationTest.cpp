// The victory and defeat emblems of the real scene, played as the flow plays
// them: object on, PlayAnimation, Callback set right after.
#include <gtest/gtest.h>

#include <vector>

#include "core/AudioRouter.h"
#include "core/IUISoundPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/presentation/PresentationScenario.h"

namespace velmora::testing {
namespace {

glm::vec3 Scale(const engine::Handle<engine::Image>& part) {
    return part->GetTransform().LocalScale();
}
float Turn(const engine::Handle<engine::Image>& part) {
    return ZDegrees(part->GetTransform());
}
float Height(const engine::Handle<engine::Image>& part) {
    return part->GetTransform().LocalPosition().y;
}

class EmblemTest : public ::testing::Test {
protected:
    // The freeze comes after the run to the menu, so the menu is reached at normal speed.
    void SetUp() override {
        game.RunToMenu();
        // Frozen game: the emblems' assemblies are on real time and play all the same.
        game.World().GetTime().SetTimeScale(0.f);
    }
    template <class Emblem>
    void Play(Emblem& emblem) {
        // The callback is set last, as the flow does it. A later bare PlayAnimation keeps it, so
        // replays are counted as well.
        emblem.GetGameObject().SetActive(true);
        emblem.PlayAnimation();
        emblem.Callback = [this] { ++callbacks; };
    }

    PresentationScenario game;
    // Each test gets a new fixture object, so the count starts at 0 every time.
    int callbacks = 0;
};

using VictoryAnimation = EmblemTest;

// Checks the timeline step by step: ribbon by 1 s, crystal by 1.5 s, wings from 1.75 s to 2.25 s,
// and the end at 3 s.
TEST_F(VictoryAnimation, AssemblesInThreeSecondsThenSwaysAndCallsBackOnce) {
    VictoryAnimationScript& v = game.Victory();
    Play(v);
    const engine::Tween& assembly = v.AssemblySequence();
    EXPECT_FLOAT_EQ(Scale(v.Ribbon).x, 0.f);
    // Left and right parts start with opposite angles, as they mirror each other.
    EXPECT_NEAR(Turn(v.WingLeft), 66.f, 1e-3f);
    EXPECT_NEAR(Turn(v.WingRight), -66.f, 1e-3f);
    EXPECT_NEAR(Turn(v.TrumpetsLeft), -45.f, 1e-3f);
    EXPECT_NEAR(Turn(v.TrumpetsRight), 45.f, 1e-3f);

    game.RunTo(assembly, 0.98f);
    EXPECT_FLOAT_EQ(Scale(v.Ribbon).x, 1.f);
    // At 0.98 s the crystal has not begun to grow, so its step cannot start much before 1 s.
    EXPECT_FLOAT_EQ(Scale(v.Crystal).x, 0.f);
    game.RunTo(assembly, 1.52f);
    EXPECT_FLOAT_EQ(Scale(v.RibbonText).x, 1.f);
    EXPECT_FLOAT_EQ(Scale(v.Crystal).x, 1.f);
    EXPECT_NEAR(Turn(v.WingLeft), 66.f, 1e-3f);  // the wings wait until 1.75 s
    game.RunTo(assembly, 2.27f);
    EXPECT_EQ(Scale(v.WingRight), glm::vec3(-1.f, 1.f, 1.f));  // mirrored
    EXPECT_NEAR(Turn(v.WingLeft), 0.f, 1e-3f);
    EXPECT_NEAR(Turn(v.WingRight), 0.f, 1e-3f);
    EXPECT_TRUE(v.Particles->IsPlaying());
    EXPECT_GT(Scale(v.TrumpetsRight).x, 0.f);
    EXPECT_LT(Scale(v.Shine2).x, 1.f);
    game.RunTo(assembly, 2.97f);
    EXPECT_EQ(callbacks, 0);

    // Goes from 2.97 s to about 3.02 s, just across the end, so the callback is pinned to that
    // narrow gap.
    game.RunFor(0.05f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Scale(v.TrumpetsLeft), glm::vec3(-1.f, 1.f, 1.f));
    EXPECT_EQ(Scale(v.Shine2), glm::vec3(1.f));
    EXPECT_NEAR(Turn(v.TrumpetsRight), 0.f, 1e-3f);
    ASSERT_TRUE(v.CrystalSequence.IsActive());

    // Idle: 4 s to sway out, the crystal floating up from 15 toward 30 for 5 s.
    game.RunTo(v.WingSequence, 4.f);
    EXPECT_NEAR(Turn(v.WingLeft), 15.f, 0.2f);
    EXPECT_NEAR(Turn(v.WingRight), -15.f, 0.2f);
    EXPECT_NEAR(Turn(v.TrumpetsLeft), 10.f, 0.2f);
    EXPECT_NEAR(Turn(v.TrumpetsRight), -10.f, 0.2f);
    game.RunTo(v.CrystalSequence, 5.f);
    EXPECT_NEAR(Height(v.Crystal), 30.f, 0.05f);
    // Stops just short of the full 8 s, where the parts are nearly back but the cycle has not
    // ended; 9.99 s does the same for the crystal's 10 s.
    game.RunTo(v.WingSequence, 7.99f);
    EXPECT_NEAR(Turn(v.WingLeft), 0.f, 0.05f);
    EXPECT_NEAR(Turn(v.TrumpetsRight), 0.f, 0.05f);
    game.RunTo(v.CrystalSequence, 9.99f);
    EXPECT_NEAR(Height(v.Crystal), 15.f, 0.05f);
    game.RunFor(2.f);
    EXPECT_TRUE(v.CrystalSequence.IsActive());  // for as long as the emblem shows
    EXPECT_EQ(callbacks, 1);
}

TEST_F(VictoryAnimation, PlayingAgainWhileIdlingStartsOverWithOneMoreCallback) {
    VictoryAnimationScript& v = game.Victory();
    Play(v);
    game.RunFor(4.f);
    ASSERT_EQ(callbacks, 1);
    // The copy still refers to the old idle motion after the replay, so the test can see that it
    // was ended and not left moving the crystal.
    engine::Sequence idle = v.CrystalSequence;

    v.PlayAnimation();
    EXPECT_FALSE(idle.IsActive());
    EXPECT_FLOAT_EQ(Scale(v.Crystal).x, 0.f);
    EXPECT_FLOAT_EQ(Scale(v.WingLeft).x, 0.f);
    EXPECT_NEAR(Turn(v.WingLeft), 66.f, 1e-3f);
    // A full 3 s assembly and a little more: the replay must run its whole length and call back
    // once more.
    game.RunFor(3.05f);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(VictoryAnimation, AnInterruptedAssemblyDoesNotCallBack) {
    VictoryAnimationScript& v = game.Victory();
    Play(v);
    game.RunTo(v.AssemblySequence(), 1.f);
    v.PlayAnimation();
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(v.CrystalSequence.IsActive());
    // By now 1 + 2.95 = 3.95 s have passed since the first start, so the interrupted assembly
    // would have called back if it were still alive. The sequence is fetched again because the
    // replay starts a new one.
    game.RunTo(v.AssemblySequence(), 2.95f);
    EXPECT_EQ(callbacks, 0);
    game.RunFor(0.1f);
    EXPECT_EQ(callbacks, 1);
}

// Stands in for the audio controller: which UI sounds the assembly asks for, and when.
struct HeardSound {
    UIClipsEnum Clip;
    float Volume;
    // The delay passed with the request; it is logged apart from the time at which the request was
    // made.
    float Delay;
    float At;  // seconds into the assembly
};

class SoundLog : public IUISoundPlayer {
public:
    void PlayUISound(UIClipsEnum clip, float volume, float delay) override {
        // Until an assembly is attached the time is logged as -1, which matches no expected entry.
        Heard.push_back({clip, volume, delay, assembly ? assembly->Elapsed() : -1.f});
    }
    const engine::Tween* assembly = nullptr;
    std::vector<HeardSound> Heard;
};

class EmblemSounds : public EmblemTest {
protected:
    void SetUp() override {
        EmblemTest::SetUp();
        // Registered after the base setup, so sounds asked for on the way to the menu do not enter
        // the log.
        AudioRouter::Register(&sounds, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the router is not left with a pointer to
    // a dead log.
    void TearDown() override { AudioRouter::Unregister(&sounds); }

    template <class Emblem>
    void Assemble(Emblem& emblem) {
        Play(emblem);
        // Attached after Play, so the opening sound expected at 0 has to come from the running
        // sequence and not from inside PlayAnimation.
        sounds.assembly = &emblem.AssemblySequence();
        game.RunFor(emblem.ASSEMBLY_SECONDS + 0.1f);
        ASSERT_EQ(callbacks, 1);
    }
    void ExpectHeard(const std::vector<HeardSound>& expected) {
        // The sizes must match first: the loop indexes both lists, and one extra sound is a
        // failure in itself. Order counts too.
        ASSERT_EQ(sounds.Heard.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sounds.Heard[i].Clip, expected[i].Clip);
            EXPECT_FLOAT_EQ(sounds.Heard[i].Volume, expected[i].Volume);
            EXPECT_FLOAT_EQ(sounds.Heard[i].Delay, expected[i].Delay);
            EXPECT_NEAR(sounds.Heard[i].At, expected[i].At, 1.5f / 60.f);  // within the frame it falls in
        }
    }

    SoundLog sounds;
};

// Both emblems open with the ribbon's, the caption's and the crystal's sounds.
const std::vector<HeardSound> OPENING = {{UIClipsEnum::StageEndWhoosh1, 0.5f, 0.15f, 0.f},
                                         {UIClipsEnum::StageEndWhoosh2, 0.5f, 0.35f, 0.5f},
                                         {UIClipsEnum::StageEndDefeatCrystal, 0.5f, 0.f, 1.f}};

TEST_F(EmblemSounds, VictoryAddsTheWingsAndTheTrumpetsWhooshes) {
    Assemble(game.Victory());
    std::vector<HeardSound> expected = OPENING;
    expected.push_back({UIClipsEnum::StageEndWingsWoosh, 0.5f, 0.15f, 1.75f});
    // The ribbon's clip is used a second time, at half its opening volume.
    expected.push_back({UIClipsEnum::StageEndWhoosh1, 0.25f, 0.15f, 2.f});
    ExpectHeard(expected);
}

TEST_F(EmblemSounds, DefeatPlaysOnlyTheOpeningsSounds) {
    Assemble(game.Defeat());
    ExpectHeard(OPENING);
}

using DefeatAnimation = EmblemTest;

// The assembly runs in the frozen game, but the crystal's float afterwards needs game time, unlike
// the victory emblem's.
TEST_F(DefeatAnimation, AssemblesInTwoAndAHalfSecondsAndFloatsOnGameTime) {
    DefeatAnimationScript& d = game.Defeat();
    Play(d);
    const engine::Tween& assembly = d.AssemblySequence();
    game.RunTo(assembly, 1.48f);
    EXPECT_FLOAT_EQ(Scale(d.RibbonText).x, 1.f);
    EXPECT_FALSE(d.Particles->IsPlaying());
    game.RunTo(assembly, 1.52f);
    EXPECT_FLOAT_EQ(Scale(d.Crystal).x, 1.f);
    EXPECT_TRUE(d.Particles->IsPlaying());  // as the crystal lands
    EXPECT_FLOAT_EQ(Scale(d.Shine2).x, 0.f);
    game.RunTo(assembly, 2.25f);
    EXPECT_FLOAT_EQ(Scale(d.Shine2).x, 1.f);
    // The second shine is complete while the first is still growing, so the two steps must keep
    // this order.
    EXPECT_LT(Scale(d.Shine).x, 1.f);
    game.RunTo(assembly, 2.47f);
    EXPECT_EQ(callbacks, 0);
    game.RunFor(0.05f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(Scale(d.Shine).x, 1.f);

    // Frozen game: the crystal stays at its resting height.
    game.RunFor(3.f);
    // Compared almost exactly: three real seconds with game time stopped must not move the
    // crystal.
    EXPECT_FLOAT_EQ(Height(d.Crystal), DefeatAnimationScript::CRYSTAL_LOW);
    // Running game: up to 205 in 5 game seconds, back to 190 in 5 more.
    game.World().GetTime().SetTimeScale(1.f);
    game.RunTo(d.CrystalSequence, 5.f);
    EXPECT_NEAR(Height(d.Crystal), DefeatAnimationScript::CRYSTAL_HIGH, 0.05f);
    game.RunTo(d.CrystalSequence, 9.99f);
    EXPECT_NEAR(Height(d.Crystal), DefeatAnimationScript::CRYSTAL_LOW, 0.05f);
    EXPECT_EQ(callbacks, 1);
}

}  // namespace
}  // namespace velmora::testing
