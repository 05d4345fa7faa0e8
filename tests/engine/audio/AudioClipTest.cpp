/*
 * Checks how AudioClip stores interleaved samples, whether they are handed over at once or fetched
 * by a loader. The loader test goes through a real AudioSource in a World, because playback is
 * what makes the clip ask for its samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(AudioClipTest, KeepsWholeFramesAndSilencesBadSamples) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Five samples over two channels make two frames, so the trailing 0.5 is dropped. The second
    // frame, NaN and minus infinity, reads back as zeros.
    AudioClip clip("c", 2, std::vector<float>{0.1f, 0.2f, nan, -inf, 0.5f});
    EXPECT_EQ(clip.Frames(), 2);
    EXPECT_EQ(clip.Samples().size(), 4u);
    EXPECT_EQ(clip.Sample(1, 0), 0.f);
    EXPECT_EQ(clip.Sample(1, 1), 0.f);
    EXPECT_EQ(clip.Sample(0, 1), 0.2f);
    EXPECT_EQ(clip.Sample(2, 0), 0.f);  // outside
    // 24000 mono samples last half a second, so clips run at 48000 frames a second.
    EXPECT_NEAR(AudioClip("m", 1, std::vector<float>(24000)).Length(), 0.5f, 1e-6f);
    EXPECT_THROW(AudioClip("bad", 3, std::vector<float>(6)), std::invalid_argument);
}

TEST(AudioClipTest, ALoaderRunsOnceWhenTheClipIsFirstNeeded) {
    int loads = 0;
    auto clip = std::make_shared<AudioClip>("lazy", 1, AudioClip::Loader([&loads] {
                                                ++loads;
                                                return std::vector<float>(480, 0.25f);
                                            }));
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->Name(), "lazy");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(loads, 0);

    World world;
    auto* source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(clip);  // playing needs the samples
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_EQ(clip->Frames(), 480);
    source->PlayOneShot(clip);
    EXPECT_EQ(loads, 1);
}
