/*
 * Builds the game's audio objects in a bare world and checks how they are wired. The first test
 * makes the controller, injects its hierarchy while construction is still open, then follows the
 * music from silent start to audible playback. The second adds sources to an ordinary game object
 * and checks their group and looping.
 */
#include <gtest/gtest.h>

#include "content/audio/AudioSetup.h"
#include "content/audio/SoundLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "flow/AudioController.h"

using namespace velmora;

TEST(AudioSetupTest, BuildsTheControllerWithItsPlayersAndClips) {
    engine::World world;
    engine::MemoryStore store;
    engine::Container container;
    container.BindInstance<engine::KeyValueStore>(store);
    world.BeginConstruction();
    AudioController* audio = AudioSetup::Build(world);
    container.InjectHierarchy(audio->GetGameObject());
    world.EndConstruction();

    engine::GameObject& root = audio->GetGameObject();
    EXPECT_EQ(root.Name(), "AudioController");
    EXPECT_TRUE(root.GetComponent<engine::AudioListener>());
    ASSERT_TRUE(audio->MusicSource);
    ASSERT_TRUE(audio->UISource);
    EXPECT_EQ(audio->MusicSource->OutputGroup, "Music");
    EXPECT_TRUE(audio->MusicSource->Loop);
    EXPECT_EQ(audio->UISource->OutputGroup, "Sounds");
    ASSERT_EQ(audio->UIClips.size(), static_cast<size_t>(UI_CLIP_COUNT));
    // Pointer equality: the controller holds the library's own shared clip, not a second one.
    EXPECT_EQ(audio->UIClips[static_cast<size_t>(UIClipsEnum::Coin)],
              SoundLibrary::Shared().UIClip(UIClipsEnum::Coin));
    EXPECT_FALSE(
        audio->UIClips[static_cast<size_t>(UIClipsEnum::Coin)]->IsLoaded());  // made when first played
    EXPECT_EQ(audio->InGameMusic, SoundLibrary::Shared().InGameMusic());

    // The menu theme runs from the start, held silent until the switches are read.
    EXPECT_TRUE(audio->MusicSource->IsPlaying());
    EXPECT_EQ(audio->MusicSource->Clip, audio->MenuMusic);
    // Zero is neither of the values expected below, so a lookup that left it untouched would be
    // noticed.
    float music = 0.f;
    world.GetAudio().GetMixer().GetFloat("Music", music);
    EXPECT_EQ(music, -80.f);
    // The theme is already playing at this point; InitSound only lifts the group's level, from -80
    // to -20.
    audio->InitSound();
    world.GetAudio().GetMixer().GetFloat("Music", music);
    EXPECT_EQ(music, -20.f);

    // The listener keeps the audio running: a second of frames is a second of music.
    for (int i = 0; i < 60; ++i)
        world.Tick(1.f / 60.f);
    // The tolerance is a little more than one frame, 1/60 = 0.0167 s.
    EXPECT_NEAR(audio->MusicSource->TimePosition(), 1.f, 0.02f);
}

TEST(AudioSetupTest, WorldSourcesPlayInTheInGameGroup) {
    engine::World world;
    engine::GameObject* spear = world.CreateGameObject("Spear");
    // Looping is not asked for here: the same call gives a looping source for this sound and a
    // one-shot for the strike below.
    engine::AudioSource* travel = AudioSetup::AddWorldSource(*spear, SoundLibrary::SPEAR_TRAVEL);
    EXPECT_EQ(travel->OutputGroup, "InGame");
    EXPECT_TRUE(travel->Loop);
    ASSERT_TRUE(travel->Clip);
    EXPECT_EQ(travel->Clip->Name(), "SpearTravel");
    engine::AudioSource* strike = AudioSetup::AddWorldSource(*spear, SoundLibrary::ICE_STRIKE);
    EXPECT_FALSE(strike->Loop);
    EXPECT_FALSE(strike->IsPlaying());
}
