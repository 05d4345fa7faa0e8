/*
 * Runs the AudioController against a real mixer, real sources and an in-memory store, and reads
 * the outcome as decibels, source volumes, mixed samples and toggle colours. The order matters: a
 * test fills the store first, Build wires the objects and ticks once so that the controller
 * starts, and InitSound then applies the stored switches to the mixer and the toggles. Run
 * advances whole frames so that fades and delays can be caught halfway and after their end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/AudioRouter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Graphic.h"
#include "flow/AudioController.h"
#include "flow/UIHolder.h"

using namespace velmora;
using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

constexpr float FRAME = 1.f / 60.f;

// A clip of one constant level, so the mix tells which clip sounds and how loud.
AudioClipPtr Level(float level, float seconds = 2.f) {
    // The vector holds 48000 equal samples per second, so the default two seconds make 96000.
    return std::make_shared<AudioClip>("level", 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 48000.f), level));
}

// The level grows by 0.01 per enum value, starting at 0.01 and not at 0, so the first clip can
// also be told from silence.
float ClipLevel(UIClipsEnum clip) {
    return 0.01f * static_cast<float>(static_cast<int>(clip) + 1);
}

// The gameplay scene's audio part, built and injected the way the scene does it.
struct AudioScene : ::testing::Test {
    engine::World world;
    engine::MemoryStore store;
    engine::Container container;
    AudioController* audio = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* ui = nullptr;
    UIHolder* holder = nullptr;
    engine::Image* toggles[4] = {};
    AudioClipPtr menuClip = Level(0.2f), gameClip = Level(0.3f);

    AudioScene() {
        // The controller and the test share this one store, so a test can set switches beforehand
        // and read back what a toggle wrote.
        container.BindInstance<engine::KeyValueStore>(store);
        AudioRouter::Register(nullptr, nullptr);  // no controller from an earlier test
    }

    // Builds and starts the controller (after a test has set the stored switches).
    void Build(bool withUISource = true) {
        // Construction stays open until the fields are assigned and the hierarchy is injected, so
        // the controller does not start half wired.
        world.BeginConstruction();
        engine::GameObject* root = world.CreateGameObject("AudioController");
        audio = root->AddComponent<AudioController>();
        music =
            world.CreateGameObject("MusicSource", &root->GetTransform())->AddComponent<engine::AudioSource>();
        music->OutputGroup = "Music";
        music->Loop = true;
        // When this is skipped, UISource stays null, which is the case
        // WithoutAUIPlayerNothingPlays needs.
        if (withUISource)
            ui = world.CreateGameObject("UISource", &root->GetTransform())
                     ->AddComponent<engine::AudioSource>();
        engine::GameObject* canvas = world.CreateGameObject("UI");
        holder = canvas->AddComponent<UIHolder>();
        for (auto*& image : toggles)
            image = world.CreateGameObject("Toggle", &canvas->GetTransform())->AddComponent<engine::Image>();
        // ExpectSwitches relies on this order: entries 0 and 1 show the sound switch, 2 and 3 the
        // music switch.
        holder->SoundToggle = toggles[0];
        holder->MainMenuSoundToggle = toggles[1];
        holder->MusicToggle = toggles[2];
        holder->MainMenuMusicToggle = toggles[3];

        audio->MusicSource = music;
        audio->UISource = ui;
        audio->MenuMusic = menuClip;
        audio->InGameMusic = gameClip;
        // Clips are pushed in enum order, so a clip's index in the list equals its enum value.
        for (int i = 0; i < UI_CLIP_COUNT; ++i)
            audio->UIClips.push_back(Level(ClipLevel(static_cast<UIClipsEnum>(i)), 0.5f));
        audio->UI = holder;
        container.InjectHierarchy(*root);
        world.EndConstruction();
        world.Tick(FRAME);  // Start: registers in the router
    }

    float Db(const char* parameter) {
        // None of the tests expects 99, so a parameter the mixer does not know cannot pass for a
        // real level.
        float value = 99.f;
        EXPECT_TRUE(world.GetAudio().GetMixer().GetFloat(parameter, value));
        return value;
    }
    void Run(float seconds) {
        // Adding one half rounds to the nearest frame: 0.25 s gives 15 frames even if the division
        // lands just below 15, and 0.27 s gives 16.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
            world.Tick(FRAME);
    }
    // The first frame of the mix (left channel).
    float Mixed() {
        // One frame of the mix is two floats, left and right.
        float frame[2];
        world.GetAudio().Mix(frame, 1);
        return frame[0];
    }
    void ExpectSwitches(bool soundOn, bool musicOn) {
        glm::vec4 sound = soundOn ? AudioController::SWITCH_ON_COLOR : AudioController::SWITCH_OFF_COLOR;
        glm::vec4 musicColor = musicOn ? AudioController::SWITCH_ON_COLOR : AudioController::SWITCH_OFF_COLOR;
        EXPECT_EQ(toggles[0]->Color, sound);
        EXPECT_EQ(toggles[1]->Color, sound);
        EXPECT_EQ(toggles[2]->Color, musicColor);
        EXPECT_EQ(toggles[3]->Color, musicColor);
    }
};

}  // namespace

TEST_F(AudioScene, FirstRunHasEverythingOn) {
    Build();
    // The toggles are painted black first, so matching colours afterwards come from InitSound and
    // not from what Build left there.
    for (auto* image : toggles)
        image->Color = {0.f, 0.f, 0.f, 1.f};
    audio->InitSound();
    EXPECT_EQ(Db("Sounds"), 0.f);
    // Music that is switched on sits at -20 dB, not at 0 like the other two groups.
    EXPECT_EQ(Db("Music"), -20.f);
    EXPECT_EQ(Db("InGame"), 0.f);
    EXPECT_EQ(world.GetAudio().GetMixer().UpdateMode(), engine::AudioMixerUpdateModeEnum::UnscaledTime);
    ExpectSwitches(true, true);
    EXPECT_FALSE(store.HasKey("Sounds"));  // reading writes nothing
}

TEST_F(AudioScene, StoredSwitchesSilenceTheirGroups) {
    store.SetInt("Sounds", 0);
    store.SetInt("Music", 0);
    Build();
    audio->InitSound();
    EXPECT_EQ(Db("Sounds"), -80.f);
    EXPECT_EQ(Db("Music"), -80.f);
    // The stored switches do not touch this group; only the pause and in-game levels move it.
    EXPECT_EQ(Db("InGame"), 0.f);
    ExpectSwitches(false, false);
}

TEST_F(AudioScene, ToggleSoundStoresTheSwitchAndFadesOnRealTime) {
    struct Case {
        std::optional<int> stored;
        // A missing value counts as on, and so does anything above zero: 2 toggles to 0, while -1
        // counts as off and toggles to 1. What gets stored is always 0 or 1.
        int expected;
    } cases[] = {{std::nullopt, 0}, {1, 0}, {0, 1}, {2, 0}, {-1, 1}};
    Build();
    world.GetTime().SetTimeScale(0.f);  // paused: the fade runs all the same
    for (const Case& c : cases) {
        if (c.stored)
            store.SetInt("Sounds", *c.stored);
        else
            store.DeleteKey("Sounds");
        // InitSound sets the level at once, so each case starts from the stored switch and not
        // from where the previous fade ended.
        audio->InitSound();
        float from = Db("Sounds");
        audio->ToggleSound();
        EXPECT_EQ(store.GetInt("Sounds", 99), c.expected);
        float target = c.expected == 1 ? 0.f : -80.f;
        // Halfway through, the level must have left its start and not yet reached its target,
        // which rules out both a jump and a stalled fade.
        Run(0.25f);
        EXPECT_GT(std::abs(Db("Sounds") - from), 1.f);
        EXPECT_GT(std::abs(Db("Sounds") - target), 1.f);
        // 15 and 16 frames make about 0.517 s, just past the half second the fade takes.
        Run(0.27f);
        EXPECT_NEAR(Db("Sounds"), target, 1e-4f);
        ExpectSwitches(c.expected == 1, true);
    }
}

TEST_F(AudioScene, MusicSwitchedOnWhilePausedFadesToThePauseLevel) {
    store.SetInt("Music", 0);
    Build();
    audio->InitSound();
    // The pause lowers the in-game group, but the music group must not rise from -80 to the pause
    // level while its switch is off.
    audio->SetPauseVolume();
    Run(0.6f);
    EXPECT_EQ(Db("Music"), -80.f);  // music off: the level stays down
    EXPECT_EQ(Db("InGame"), -80.f);

    audio->ToggleMusic();
    EXPECT_EQ(store.GetInt("Music"), 1);
    ExpectSwitches(true, true);
    Run(0.55f);
    // The fade ends at the pause level of -30, not at the usual -20, because the toggle aims for
    // the current target volume.
    EXPECT_NEAR(Db("Music"), -30.f, 1e-4f);

    audio->ToggleMusic();
    Run(0.55f);
    EXPECT_EQ(Db("Music"), -80.f);
    ExpectSwitches(true, false);
}

TEST_F(AudioScene, InGameAndPauseLevels) {
    Build();
    audio->InitSound();
    world.GetTime().SetTimeScale(0.f);
    audio->SetPauseVolume();
    // The target changes within the call, while the mixer only follows over the next frames.
    EXPECT_EQ(audio->CurrentMusicTargetVolume, -30.f);
    Run(0.27f);
    EXPECT_EQ(Db("InGame"), -80.f);  // 0.25 s
    EXPECT_GT(Db("Music"), -30.f);   // 0.5 s, still on its way from -20
    // This brings the total to 31 frames, about 0.517 s, enough for the slower music fade.
    Run(0.25f);
    EXPECT_NEAR(Db("Music"), -30.f, 1e-4f);

    audio->SetInGameVolume();
    EXPECT_EQ(audio->CurrentMusicTargetVolume, -20.f);
    Run(0.52f);
    EXPECT_NEAR(Db("InGame"), 0.f, 1e-4f);
    EXPECT_NEAR(Db("Music"), -20.f, 1e-4f);
}

TEST_F(AudioScene, MusicOffStartsTheClipAtOnce) {
    store.SetInt("Music", 0);
    Build();
    audio->InitSound();
    audio->PlayInGameMusic();
    // There is no tick since the call: with music off nothing can be heard fading, so the clip is
    // swapped and played directly at full volume.
    EXPECT_EQ(music->Clip, gameClip);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Volume, 1.f);
    Run(1.f);
    // The silence comes from the mixer group and not from the source, so switching music on later
    // only has to raise the group.
    EXPECT_EQ(Db("Music"), -80.f);
    EXPECT_EQ(music->Clip, gameClip);
}

TEST_F(AudioScene, PlayMusicCrossFadesAndASecondCallTakesOver) {
    Build();
    audio->InitSound();
    world.GetTime().SetTimeScale(0.f);
    // A clip already playing gives PlayMenuMusic something to fade out before it swaps.
    music->Clip = gameClip;
    music->Play();

    audio->PlayMenuMusic();
    Run(0.2f);
    float halfway = music->Volume;
    EXPECT_LT(halfway, 1.f);
    EXPECT_GT(halfway, 0.f);
    EXPECT_EQ(music->Clip, gameClip);  // still fading out the old one

    audio->PlayInGameMusic();  // the first cross-fade dies where it is
    world.Tick(FRAME);
    EXPECT_LE(music->Volume, halfway);
    EXPECT_GT(music->Volume, halfway - 0.2f);  // fading on from there, not from 1
    // One second covers both halves of the second cross-fade. The clip is checked in each frame,
    // because a brief swap to the menu clip would no longer show at the end.
    for (int i = 0; i < 60; ++i) {
        world.Tick(FRAME);
        ASSERT_NE(music->Clip, menuClip) << "the first cross-fade must not swap its clip in";
    }
    EXPECT_EQ(music->Clip, gameClip);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Volume, 1.f, 1e-4f);
}

TEST_F(AudioScene, StopMusicFadesOutAndKeepsPlaying) {
    Build();
    audio->InitSound();
    audio->PlayMenuMusic();
    // Long enough for a whole cross-fade, so StopMusic starts from full volume.
    Run(1.1f);
    EXPECT_EQ(music->Clip, menuClip);
    EXPECT_NEAR(music->Volume, 1.f, 1e-4f);
    audio->StopMusic();
    Run(0.25f);
    EXPECT_GT(music->Volume, 0.f);
    EXPECT_LT(music->Volume, 1.f);
    Run(0.3f);
    EXPECT_EQ(music->Volume, 0.f);
    // The source goes on at volume 0; stopping music is a fade and not a Stop.
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioScene, UISoundPlaysOnceAtItsVolume) {
    Build();
    audio->InitSound();
    audio->PlayUISound(UIClipsEnum::Coin, 0.5f, 0.f);
    audio->PlayUISound(UIClipsEnum::Click3, 0.25f, 0.f);  // overlapping is fine
    EXPECT_TRUE(ui->IsPlaying());
    // The two sounds add up, each clip level times its own volume, so the second call neither cuts
    // off the first nor changes its loudness.
    EXPECT_NEAR(Mixed(), ClipLevel(UIClipsEnum::Coin) * 0.5f + ClipLevel(UIClipsEnum::Click3) * 0.25f, 1e-5f);
    // The count is one past the last valid index, the nearest value that must be refused.
    audio->PlayUISound(static_cast<UIClipsEnum>(UI_CLIP_COUNT), 1.f, 0.f);  // not a clip: ignored
}

TEST_F(AudioScene, DelayedUISoundWaitsForRealTimeWhilePaused) {
    Build();
    audio->InitSound();
    world.GetTime().SetTimeScale(0.f);
    audio->PlayUISound(UIClipsEnum::StageEndWhoosh1, 0.5f, 0.5f);
    // 27 frames are 0.45 s, short of the delay; the 6 frames after them bring it to 0.55 s.
    Run(0.45f);
    EXPECT_FALSE(ui->IsPlaying());
    Run(0.1f);
    ASSERT_TRUE(ui->IsPlaying());
    EXPECT_NEAR(Mixed(), ClipLevel(UIClipsEnum::StageEndWhoosh1) * 0.5f, 1e-5f);
}

TEST_F(AudioScene, WithoutAUIPlayerNothingPlays) {
    // Both the immediate and the delayed path must cope with a null UISource, and the run goes
    // past the 0.1 s delay so that the second one comes due.
    Build(false);
    audio->PlayUISound(UIClipsEnum::Click, 1.f, 0.f);
    audio->PlayUISound(UIClipsEnum::Click, 1.f, 0.1f);
    Run(0.2f);
    EXPECT_EQ(world.GetAudio().VoiceCount(), 0);
}

TEST_F(AudioScene, RouterForwardsOnceTheControllerHasStarted) {
    // The router's state is static and outlives a test, so this depends on the fixture's
    // constructor having cleared it.
    AudioRouter::PlayUISound(UIClipsEnum::Click);  // nobody registered: nothing happens
    EXPECT_EQ(AudioRouter::Player(), nullptr);
    Build();
    audio->InitSound();
    EXPECT_EQ(AudioRouter::Player(), audio);

    // The router takes (clip, delay, volume) and hands on (clip, volume, delay).
    AudioRouter::PlayUISound(UIClipsEnum::WaveIn, 0.25f, 0.5f);
    // With delay and volume mixed up the sound would start only after 0.5 s and at a quarter of
    // its level, so the checks below would fail.
    EXPECT_FALSE(ui->IsPlaying());
    Run(0.3f);
    ASSERT_TRUE(ui->IsPlaying());
    EXPECT_NEAR(Mixed(), ClipLevel(UIClipsEnum::WaveIn) * 0.5f, 1e-5f);

    // The controller has to sign off when destroyed, or the static router would keep a dangling
    // pointer and the call below would use it.
    world.DestroyImmediate(&audio->GetGameObject());
    EXPECT_EQ(AudioRouter::Player(), nullptr);
    AudioRouter::PlayUISound(UIClipsEnum::Click);
}
