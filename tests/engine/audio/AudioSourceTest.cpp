/*
 * Checks sound playback by comparing rendered output samples with values worked out from simple
 * clips. Most tests ask the world's audio system for a block of frames directly, so time moves
 * only when they mix, and a voice's position depends on the blocks already rendered in that test.
 * The expected numbers assume 48000 output frames a second. One test ticks whole world frames
 * instead and reads the count of frames taken by the null device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A mono clip whose samples rise linearly (easy to predict after resampling).
AudioClipPtr Ramp(int frames, float step = 0.0005f) {
    // Sample i is step * (i + 1), so the ramp starts at one step and holds no zero. A zero in the
    // output therefore means silence, which the pitch test uses to find where a clip ends.
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = step * static_cast<float>(i + 1);
    return std::make_shared<AudioClip>("ramp", 1, std::move(s));
}

// A flat level lets a test read the applied gain straight from one output sample. The buffer holds
// frames * channels values, the same in all channels.
AudioClipPtr Constant(int frames, float value, int channels = 1) {
    return std::make_shared<AudioClip>("constant", channels,
                                       std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Members are initialised in the order declared, so the world must stay first: the object, the
// source and the audio reference are all taken from it.
struct AudioFixture : ::testing::Test {
    World world;
    GameObject* object = world.CreateGameObject("speaker");
    AudioSource* source = object->AddComponent<AudioSource>();
    AudioSystem& audio = world.GetAudio();

    // The output is interleaved stereo, two floats per frame. Every call moves the playing voices
    // on, so calling it just to discard the result is a way to pass time.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        audio.Mix(out.data(), frames);
        return out;
    }
};

// Frame 5, for example, has its left sample at index 10 and its right one at 11.
float Left(const std::vector<float>& out, int frame) {
    return out[static_cast<size_t>(frame) * 2];
}
float Right(const std::vector<float>& out, int frame) {
    return out[static_cast<size_t>(frame) * 2 + 1];
}

}  // namespace

TEST_F(AudioFixture, OneShotMixesItsSamplesAtTheGivenVolume) {
    AudioClipPtr clip = Ramp(100);
    // The source's volume and the one-shot's own volume multiply: 0.8 * 0.5 = 0.4. The block is 20
    // frames longer than the clip to show that silence follows and the voice is released.
    source->Volume = 0.8f;
    source->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    auto out = Mix(120);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NEAR(Left(out, i), clip->Sample(i, 0) * 0.4f, 1e-6f) << i;
        ASSERT_EQ(Left(out, i), Right(out, i));
    }
    for (int i = 100; i < 120; ++i)
        ASSERT_EQ(Left(out, i), 0.f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioFixture, StereoClipKeepsItsChannels) {
    std::vector<float> s;
    // Interleaved pairs, so 100 samples make 50 frames. Different levels and signs would expose
    // swapped or blended channels.
    for (int i = 0; i < 50; ++i) {
        s.push_back(0.1f);
        s.push_back(-0.2f);
    }
    source->PlayOneShot(std::make_shared<AudioClip>("stereo", 2, s));
    auto out = Mix(50);
    EXPECT_NEAR(Left(out, 10), 0.1f, 1e-6f);
    EXPECT_NEAR(Right(out, 10), -0.2f, 1e-6f);
}

TEST_F(AudioFixture, LoopingWrapsAndNonLoopingEnds) {
    AudioClipPtr clip = Ramp(100);
    source->Clip = clip;
    source->Loop = true;
    source->Play();
    // 350 frames are three full passes of 100 and half of a fourth, which leaves the position at
    // frame 50.
    auto out = Mix(350);
    for (int i = 0; i < 350; ++i)
        ASSERT_NEAR(Left(out, i), clip->Sample(i % 100, 0), 1e-6f) << i;
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->TimePosition(), 50.f / 48000.f, 1e-6f);

    // The half-finished pass still plays out: its last 50 frames fill output frames 0 to 49,
    // ending on clip sample 99, and frame 50 is silent.
    source->Loop = false;  // takes effect while playing
    out = Mix(100);
    EXPECT_NEAR(Left(out, 49), clip->Sample(99, 0), 1e-6f);
    EXPECT_EQ(Left(out, 50), 0.f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, PitchResamplesWithLinearInterpolation) {
    struct Case {
        float pitch;
        int expectedFrames;
    } cases[] = {{1.f, 1000}, {2.f, 500}, {0.5f, 2000}, {1.5f, 667}};
    for (const Case& c : cases) {
        AudioClipPtr clip = Ramp(1000);
        source->Pitch = c.pitch;
        source->PlayOneShot(clip);
        auto out = Mix(2500);
        int last = -1;
        for (int i = 0; i < 2500; ++i)
            if (Left(out, i) != 0.f) last = i;
        // `last` is the index of the final non-zero frame, hence the + 1 for a count. The loop
        // that follows leaves that frame out, since at pitch 0.5 it reads 999.5, past the last
        // sample.
        EXPECT_EQ(last + 1, c.expectedFrames) << "pitch " << c.pitch;
        // A ramp stays a ramp: sample i is the clip read at i * pitch.
        for (int i = 0; i + 1 < c.expectedFrames; i += 37)
            ASSERT_NEAR(Left(out, i), 0.0005f * (1.f + static_cast<float>(i) * c.pitch), 1e-5f) << c.pitch;
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioFixture, SourceOfAnInactiveObjectIsSilent) {
    source->Clip = Constant(1000, 0.25f);
    source->Loop = true;
    source->Play();
    source->PlayOneShot(Constant(1000, 0.25f));
    // The looped clip and the one-shot are separate voices, and 0.25 + 0.25 gives 0.5.
    EXPECT_NEAR(Left(Mix(10), 5), 0.5f, 1e-6f);

    object->SetActive(false);
    // The source reports that it has stopped at once, although its voices are still fading in the
    // output.
    EXPECT_FALSE(source->IsPlaying());
    auto out = Mix(400);  // a 5 ms fade to silence, then nothing
    for (int i = 1; i < 400; ++i)
        ASSERT_LE(Left(out, i), Left(out, i - 1));
    // 5 ms at 48000 frames a second is 240 frames.
    EXPECT_EQ(Left(out, 240), 0.f);
    EXPECT_EQ(audio.VoiceCount(), 0);
    source->Play();  // refused while inactive
    source->PlayOneShot(Constant(100, 0.5f));
    out = Mix(200);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.f; }));

    // A disabled source of an active object is just as silent.
    object->SetActive(true);
    source->Play();
    // The source is disabled before anything is mixed, so there is no sound to fade from: all 200
    // frames must be zero, although a fade would last 240.
    source->SetEnabled(false);
    out = Mix(200);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.f; }));
}

TEST_F(AudioFixture, PlayOnAwakePlaysEachActivation) {
    GameObject* other = world.CreateGameObject("ambience");
    // The object is switched off before the source is added, so the clip and the flag are set by
    // the time it first becomes active.
    other->SetActive(false);
    auto* s = other->AddComponent<AudioSource>();
    s->Clip = Constant(48000, 0.1f);
    s->PlayOnAwake = true;
    EXPECT_FALSE(s->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    other->SetActive(false);
    other->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->TimePosition(), 0.f, 1e-6f);
}

TEST_F(AudioFixture, DelayedPlayWaitsInOutputTime) {
    source->Clip = Constant(1000, 0.3f);
    source->PlayDelayed(0.01f);  // 480 frames
    EXPECT_TRUE(source->IsPlaying());
    auto out = Mix(600);
    // 0.01 * 48000 = 480, so frame 479 is the last silent one. The next is already at full level,
    // as a start has no ramp. The source counts as playing during the wait.
    EXPECT_EQ(Left(out, 479), 0.f);
    EXPECT_NEAR(Left(out, 480), 0.3f, 1e-6f);
}

TEST_F(AudioFixture, StopFadesOutWithoutAClick) {
    source->Clip = Constant(10000, 0.5f);
    source->Loop = true;
    source->Play();
    // Lets the voice sound at its full level first, so that Stop has something to fade.
    Mix(100);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    auto out = Mix(400);
    EXPECT_LE(Left(out, 0), 0.5f);
    for (int i = 1; i < 400; ++i) {
        ASSERT_LE(Left(out, i), Left(out, i - 1));
        // Spread over 240 frames, a fall from 0.5 is about 0.002 a frame. The limit of 0.01 leaves
        // room for the curve's shape but fails on a sudden cut.
        ASSERT_LE(Left(out, i - 1) - Left(out, i), 0.01f);
    }
    EXPECT_EQ(Left(out, 399), 0.f);
    EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioFixture, PauseHoldsThePosition) {
    source->Clip = Ramp(1000);
    source->Play();
    Mix(100);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    auto out = Mix(100);
    EXPECT_EQ(Left(out, 50), 0.f);
    source->UnPause();
    out = Mix(1);
    // The 100 frames mixed while paused do not count: playback resumes at clip frame 100, not 200,
    // and at full level from its first frame.
    EXPECT_NEAR(Left(out, 0), source->Clip->Sample(100, 0), 1e-6f);
    source->SetTimePosition(500.f / 48000.f);
    out = Mix(1);
    EXPECT_NEAR(Left(out, 0), source->Clip->Sample(500, 0), 1e-6f);
}

TEST_F(AudioFixture, OutputGroupsFollowTheExposedParameters) {
    struct Case {
        const char* group;
        const char* parameter;
        float decibels;
        float gain;
    } cases[] = {
        {"Sounds", "Sounds", -6.0206f, 0.5f}, {"InGame", "Sounds", -80.f, 0.f},
        {"InGame", "InGame", -20.f, 0.1f},    {"Music", "Sounds", -80.f, 1.f},
        {"Music", "Music", -80.f, 0.f},       {"Sounds", "InGame", -80.f, 1.f},
    };
    for (const Case& c : cases) {
        // The mixer keeps its levels between cases, so all three are reset before one is changed.
        for (const char* p : {"Music", "Sounds", "InGame"})
            audio.GetMixer().SetFloat(p, 0.f);
        audio.GetMixer().SetFloat(c.parameter, c.decibels);
        source->OutputGroup = c.group;
        source->PlayOneShot(Constant(100, 0.5f));
        auto out = Mix(100);
        EXPECT_NEAR(Left(out, 50), 0.5f * c.gain, 1e-5f) << c.group << " " << c.parameter;
    }
}

TEST_F(AudioFixture, VolumeChangesRampInsteadOfStepping) {
    source->Clip = Constant(48000, 0.5f);
    source->Loop = true;
    source->Play();
    Mix(100);
    // The source's output group is left at its default, so this test also relies on that default
    // following the Sounds level.
    audio.GetMixer().SetFloat("Sounds", -80.f);
    auto out = Mix(400);
    // With steps of at most 0.01, the fall from 0.5 needs at least 50 frames; by the last frame it
    // must be complete.
    for (int i = 1; i < 400; ++i)
        ASSERT_LE(std::fabs(Left(out, i) - Left(out, i - 1)), 0.01f) << i;
    EXPECT_EQ(Left(out, 399), 0.f);
}

TEST_F(AudioFixture, LoudSumsAreSoftLimitedInsideTheRange) {
    for (int i = 0; i < 4; ++i)
        source->PlayOneShot(Constant(100, 0.9f));
    source->PlayOneShot(Constant(100, std::nanf("")));
    auto out = Mix(100);
    for (float x : out) {  // the NaN clip adds nothing; 3.6 lands just under full scale
        ASSERT_LE(x, 1.f);
        ASSERT_GT(x, 0.95f);
    }
    // Quiet material passes untouched.
    source->PlayOneShot(Constant(10, 0.3f));
    // The loud clips lasted exactly the 100 frames mixed above, so this one plays alone.
    EXPECT_NEAR(Left(Mix(10), 5), 0.3f, 1e-6f);
}

TEST_F(AudioFixture, DestroyedSourceFadesOutItsSounds) {
    source->PlayOneShot(Constant(1000, 0.5f));
    Mix(10);
    // The source is gone after this call, so the checks use the output and the voice count and no
    // longer touch the pointer.
    world.DestroyImmediate(object);
    auto out = Mix(300);
    EXPECT_LE(Left(out, 0), 0.5f);
    EXPECT_GT(Left(out, 0), 0.45f);
    // 310 of the clip's 1000 frames at most have been mixed by the end, so this silence comes from
    // the fade and not from the clip running out.
    EXPECT_EQ(Left(out, 240), 0.f);
    EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioFixture, TooManyVoicesDropTheOldestOneShot) {
    source->Clip = Constant(48000, 0.001f);
    source->Play();
    // Together with the main clip this asks for six voices more than the limit. The main clip is
    // the oldest of all and still has to survive, because one-shots are the ones dropped.
    for (int i = 0; i < AudioSystem::MAX_VOICES + 5; ++i)
        source->PlayOneShot(Constant(48000, 0.001f));
    EXPECT_EQ(audio.VoiceCount(), AudioSystem::MAX_VOICES);
    EXPECT_NEAR(source->TimePosition(), 0.f, 1e-6f);
    Mix(480);
    EXPECT_NEAR(source->TimePosition(), 0.01f, 1e-6f);  // the main clip survived
}

// Headless: the world's frames drive the audio through the listener, on real time.
TEST(AudioWorldTest, PlayPositionsAdvanceWithRealFrameTime) {
    World world;
    world.CreateGameObject("camera")->AddComponent<AudioListener>();
    auto* object = world.CreateGameObject("music");
    auto* music = object->AddComponent<AudioSource>();
    // Three seconds long, so the 1.5 seconds played below never wrap and the position can be
    // compared directly.
    music->Clip = Constant(48000 * 3, 0.1f, 2);
    music->Loop = true;
    music->Play();
    auto* slowed = object->AddComponent<AudioSource>();
    slowed->Clip = music->Clip;
    slowed->FollowTimeScale = true;
    slowed->Play();

    world.Tick(1.f / 60.f);  // the first frame renders its own duration
    for (int i = 0; i < 59; ++i)
        world.Tick(1.f / 60.f);
    EXPECT_NEAR(music->TimePosition(), 1.f, 1e-3f);
    EXPECT_NEAR(slowed->TimePosition(), 1.f, 1e-3f);

    world.GetTime().SetTimeScale(0.f);  // paused game: music goes on, the game-clock source holds
    for (int i = 0; i < 30; ++i)
        world.Tick(1.f / 60.f);
    EXPECT_NEAR(music->TimePosition(), 1.5f, 1e-3f);
    EXPECT_NEAR(slowed->TimePosition(), 1.f, 1e-3f);

    // The reference cast throws if the world has any other device. 90 ticks of 1/60 second at 800
    // frames each make 72000; the tolerance of 2 allows for rounding.
    auto& device = dynamic_cast<NullAudioDevice&>(world.GetAudio().GetDevice());
    EXPECT_NEAR(static_cast<double>(device.FramesConsumed()), 72000.0, 2.0);
    // A second update in the same frame renders nothing more.
    world.GetAudio().Update(world.GetTime());
    EXPECT_NEAR(static_cast<double>(device.FramesConsumed()), 72000.0, 2.0);
}

// A looping stereo clip at odd pitches (one stepping past the end between two
// frames) reads, frame after frame and across the mix's blocks, the clip at
// frame i * pitch, interpolated between its neighbours, wrapping at the end.
TEST_F(AudioFixture, PitchedLoopReadsTheClipAcrossBlocksAndWraps) {
    for (float pitch : {1.37f, 3.9f}) {
        std::vector<float> s;
        // The channels rise at different rates with opposite signs, so reading the wrong channel
        // gives a wrong value.
        for (int i = 0; i < 97; ++i) {
            s.push_back(0.001f * static_cast<float>(i + 1));
            s.push_back(-0.002f * static_cast<float>(i + 1));
        }
        AudioClipPtr clip = std::make_shared<AudioClip>("stereo ramp", 2, s);
        source->Clip = clip;
        source->Loop = true;
        source->Pitch = pitch;
        source->Play();
        std::vector<float> out;
        // Blocks of uneven size, one of them a single frame, add up to the 878 frames checked
        // below; a position lost between calls would show from that frame on.
        for (int block : {300, 1, 77, 500}) {
            auto part = Mix(block);
            out.insert(out.end(), part.begin(), part.end());
        }
        double position = 0.0;
        for (int i = 0; i < 878; ++i) {
            auto i0 = static_cast<int>(position);
            // The last clip frame blends into the first. At pitch 1.37, output frame 70 reads
            // 95.9, between samples 95 and 96, and frame 71 reads 97.27, which wraps to 0.27.
            int i1 = (i0 + 1) % 97;
            auto frac = static_cast<float>(position - i0);
            for (int channel = 0; channel < 2; ++channel) {
                float a = clip->Sample(i0, channel), b = clip->Sample(i1, channel);
                ASSERT_NEAR(out[static_cast<size_t>(i) * 2 + static_cast<size_t>(channel)],
                            a + (b - a) * frac, 1e-6f)
                    << "pitch " << pitch << " frame " << i;
            }
            position = std::fmod(position + static_cast<double>(pitch), 97.0);
        }
        source->Stop();
        // 480 frames outlast the 240-frame fade, so nothing of this voice leaks into the next
        // pitch.
        Mix(480);
    }
}

// A voice turned all the way down still moves on: turned up again, it carries
// on from where its time has taken it, after the ramp back up.
TEST_F(AudioFixture, SilencedVoiceKeepsTimeAndComesBack) {
    // The smaller step keeps this long ramp below full scale: it ends at 20000 * 0.00004 = 0.8.
    AudioClipPtr clip = Ramp(20000, 0.00004f);
    source->Clip = clip;
    source->Pitch = 0.75f;
    source->Play();
    Mix(100);
    source->Volume = 0.f;
    Mix(128);  // the ramp down
    auto silent = Mix(5000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float x) { return x == 0.f; }));
    source->Volume = 1.f;
    // 100 + 128 + 5000 = 5228 frames have passed by now. Frame 128 of this block is therefore
    // voice frame 5356, which reads the clip at 5356 * 0.75 = 4017, a level of 0.00004 * 4018, or
    // about 0.161.
    auto back = Mix(400);
    // Past the ramp up, frame i of this block is frame 5228 + i of the voice.
    for (int i = 128; i < 400; i += 17)
        ASSERT_NEAR(Left(back, i), 0.00004f * (1.f + 0.75f * static_cast<float>(5228 + i)), 1e-5f) << i;
}
