#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/MusicComposer.h"
#include "content/audio/SoundEffects.h"

using namespace velmora;

namespace {

// Everything a finished one-shot must be: finite, inside full scale, clearly
// audible, at a loudness near the rest, and fading in from silence and out to it
// (a sound that starts or stops at full level clicks).
void ExpectCleanOneShot(const SoundBuffer& b, const std::string& name) {
    ASSERT_GT(b.Frames(), 480) << name;
    for (const auto* channel : {&b.left, &b.right})
        for (float x : *channel)
            ASSERT_TRUE(std::isfinite(x)) << name;
    float peak = b.Peak();
    EXPECT_LE(peak, 1.f) << name;
    EXPECT_GT(peak, 0.1f) << name;
    float loudness = b.Loudness();
    EXPECT_GT(loudness, -24.f) << name;
    EXPECT_LT(loudness, -9.f) << name;
    for (const auto* channel : {&b.left, &b.right}) {
        const std::vector<float>& c = *channel;
        EXPECT_LT(std::fabs(c.front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(c.back()), 1e-3f) << name;
        for (size_t i = 0; i < 12; ++i) {  // the first and last quarter millisecond fade in and out
            ASSERT_LE(std::fabs(c[i]), 0.1f * peak) << name << " at " << i;
            ASSERT_LE(std::fabs(c[c.size() - 1 - i]), 0.1f * peak) << name << " at the end, " << i;
        }
    }
}

// A loop joins end to start: the jump across the seam is no bigger than an
// ordinary step between neighbouring samples of the same material.
void ExpectSeamlessLoop(const SoundBuffer& b, const std::string& name) {
    for (const auto* channel : {&b.left, &b.right}) {
        const std::vector<float>& c = *channel;
        std::vector<float> steps;
        for (size_t i = 1; i < c.size(); ++i)
            steps.push_back(std::fabs(c[i] - c[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100),
                         steps.end());
        float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(c.back() - c.front()), p99) << name;
        // Nor does the level jump: the last and first tenth of a second sound alike.
        auto rms = [&c](size_t from) {
            double e = 0.0;
            for (size_t i = from; i < from + 4800; ++i)
                e += c[i] * c[i];
            return std::sqrt(e / 4800.0);
        };
        double ratio = rms(c.size() - 4800) / rms(0);
        EXPECT_GT(ratio, 0.5) << name;
        EXPECT_LT(ratio, 2.0) << name;
    }
}

}  // namespace

TEST(SoundEffectsTest, EveryUISoundIsFinished) {
    for (int i = 0; i < UI_CLIP_COUNT; ++i) {
        auto clip = static_cast<UIClipsEnum>(i);
        ExpectCleanOneShot(SoundEffects::MakeUI(clip), std::string(SoundEffects::UIName(clip)));
    }
    EXPECT_EQ(SoundEffects::UIName(UIClipsEnum::SkinCardHit), "SkinCardHit");
    EXPECT_EQ(SoundEffects::MakeUI(static_cast<UIClipsEnum>(UI_CLIP_COUNT)).Frames(), 0);
}

TEST(SoundEffectsTest, EveryWorldSoundIsFinished) {
    int loops = 0;
    for (const WorldSoundInfo& info : SoundEffects::WorldSounds()) {
        SoundBuffer b = SoundEffects::MakeWorld(info.Name);
        std::string name(info.Name);
        if (!info.Loop) {
            ExpectCleanOneShot(b, name);
            continue;
        }
        ++loops;
        ASSERT_GT(b.Frames(), 24000) << name;
        EXPECT_LE(b.Peak(), 1.f) << name;
        ExpectSeamlessLoop(b, name);
    }
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(SoundEffects::MakeWorld("NoSuchSound").Frames(), 0);
}

TEST(SoundEffectsTest, SynthesisIsDeterministic) {
    for (auto clip : {UIClipsEnum::ParchmentOpen, UIClipsEnum::StageEndDefeatCrystal}) {
        SoundBuffer a = SoundEffects::MakeUI(clip), b = SoundEffects::MakeUI(clip);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
    }
}

TEST(MusicComposerTest, BothTracksAreSeamlessLoopsOfTheRightLength) {
    struct Track {
        const char* name;
        SoundBuffer (*make)();
        float seconds;
    } tracks[] = {{"menu", &MusicComposer::MenuTheme, 48.f}, {"in-game", &MusicComposer::InGameTheme, 32.f}};
    for (const Track& t : tracks) {
        SoundBuffer music = t.make();
        EXPECT_NEAR(music.Seconds(), t.seconds, 1e-3f) << t.name;
        for (const auto* channel : {&music.left, &music.right})
            for (float x : *channel)
                ASSERT_TRUE(std::isfinite(x)) << t.name;
        EXPECT_LE(music.Peak(), 1.f) << t.name;
        EXPECT_GT(music.Loudness(0.4f), -20.f) << t.name;
        EXPECT_NE(music.left, music.right) << t.name;  // really stereo
        ExpectSeamlessLoop(music, t.name);
    }
}
