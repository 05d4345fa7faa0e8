/*
 * Checks AudioMixer's volume arithmetic: decibels turn into linear gain, a group's gain is
 * multiplied with that of the group above it, and fades move the decibel value as Update is
 * called. Parameters are read back in decibels through GetFloat, while GroupGain gives the linear
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"

using namespace engine;

TEST(AudioMixerTest, DecibelsMapToGain) {
    struct Case {
        float decibels;
        float gain;
    } cases[] = {{0.f, 1.f},
                 {-6.0206f, 0.5f},
                 {-20.f, 0.1f},
                 {6.0206f, 2.f},
                 {-80.f, 0.f},
                 {-120.f, 0.f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels;
        // Gain 0 cannot be turned back, since -80, -120 and NaN all map to it.
        if (c.gain > 0.f) {
            EXPECT_NEAR(AudioMixer::GainToDecibels(c.gain), c.decibels, 1e-3f);
        }
    }
    EXPECT_EQ(AudioMixer::GainToDecibels(0.f), -80.f);
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.f);
}

TEST(AudioMixerTest, ExposedParametersScaleTheirGroupAndItsChildren) {
    AudioMixer mixer;
    float value = 1.f;
    for (const char* name : {"Music", "Sounds", "InGame"}) {
        ASSERT_TRUE(mixer.GetFloat(name, value)) << name;
        EXPECT_EQ(value, 0.f);
    }
    EXPECT_FALSE(mixer.GetFloat("Master", value));
    EXPECT_FALSE(mixer.SetFloat("Nothing", -10.f));

    ASSERT_TRUE(mixer.SetFloat("Sounds", -6.0206f));
    EXPECT_NEAR(mixer.GroupGain("Sounds"), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGain("InGame"), 0.5f, 1e-4f);  // InGame sits under Sounds
    EXPECT_NEAR(mixer.GroupGain("Music"), 1.f, 1e-6f);
    ASSERT_TRUE(mixer.SetFloat("InGame", -6.0206f));
    // Half from Sounds times half from InGame gives a quarter.
    EXPECT_NEAR(mixer.GroupGain("InGame"), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGain("NoSuchGroup"), 1.f, 1e-6f);  // falls back to Master

    ASSERT_TRUE(mixer.SetFloat("Music", -500.f));
    ASSERT_TRUE(mixer.GetFloat("Music", value));
    // The value is clamped, so -500 reads back as -80, the level that counts as silence.
    EXPECT_EQ(value, -80.f);
    EXPECT_EQ(mixer.GroupGain("Music"), 0.f);
}

TEST(AudioMixerTest, FadesFollowTheChosenClock) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.FadeFloat("Music", -80.f, 1.f));
    mixer.Update(0.f, 0.5f);  // game paused: the normal clock stands still
    float value = 1.f;
    mixer.GetFloat("Music", value);
    EXPECT_EQ(value, 0.f);

    mixer.SetUpdateMode(AudioMixerUpdateModeEnum::UnscaledTime);
    mixer.Update(0.f, 0.5f);
    mixer.GetFloat("Music", value);
    // Half of a one-second fade from 0 to -80 is -40, linear in decibels. The next 0.75 seconds
    // run past the end, and the value stops at the target.
    EXPECT_NEAR(value, -40.f, 1e-4f);
    mixer.Update(0.f, 0.75f);
    mixer.GetFloat("Music", value);
    EXPECT_EQ(value, -80.f);

    // SetFloat ends a fade.
    mixer.FadeFloat("Music", 0.f, 1.f);
    // With the fade still running, the next Update would move the value away from -10.
    mixer.SetFloat("Music", -10.f);
    mixer.Update(0.f, 0.5f);
    mixer.GetFloat("Music", value);
    EXPECT_EQ(value, -10.f);
}
