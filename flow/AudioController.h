#pragma once
// The game's music and interface sounds: the two music tracks with their
// cross-fades, the UI sounds named by UIClipsEnum (also for code that reaches
// them through AudioRouter), the three volume controls of the mixer ("Music",
// "Sounds", "InGame") and the sound and music switches, which persist in the
// key-value store. Every fade runs on real time, so pausing never freezes it.
// The sound switch also covers the light buzzes of a phone's vibrator.
#include <vector>

#include <glm/vec4.hpp>

#include "core/IGameVolume.h"
#include "core/IUISoundPlayer.h"
#include "core/UIClipsEnum.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioMixer;
class AudioSource;
class Container;
class KeyValueStore;
}  // namespace engine

namespace velmora {

class UIHolder;

class AudioController : public engine::Component, public IUISoundPlayer, public IGameVolume {
public:
    static constexpr float MUSIC_VOLUME_INGAME = -20.f;
    static constexpr float MUSIC_VOLUME_PAUSE_MENU = -30.f;
    static constexpr float SOUND_VOLUME = 0.f;
    static constexpr float SILENT = -80.f;
    // Store keys of the two switches (absent = on).
    static constexpr const char* SOUNDS_KEY = "Sounds";
    static constexpr const char* MUSIC_KEY = "Music";
    // Exposed mixer parameters.
    static constexpr const char* MUSIC_PARAMETER = "Music";
    static constexpr const char* SOUNDS_PARAMETER = "Sounds";
    static constexpr const char* INGAME_PARAMETER = "InGame";
    static constexpr float SWITCH_FADE = 0.5f;        // a switch, or the music level
    static constexpr float INGAME_FADE = 0.25f;       // the in-game group
    static constexpr float MUSIC_CHANGE_FADE = 0.5f;  // each half of a cross-fade
    // Buzz lengths in milliseconds: the crystal hit, a chest opening.
    static constexpr int CRYSTAL_HIT_VIBRATION = 30;
    static constexpr int CHEST_OPEN_VIBRATION = 60;
    static constexpr glm::vec4 SWITCH_ON_COLOR{1.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 SWITCH_OFF_COLOR{0.5f, 0.5f, 0.5f, 1.f};

    // Set by the scene. An empty mixer means the world's.
    engine::AudioMixer* MainAudioMixer = nullptr;
    engine::Handle<engine::AudioSource> MusicSource;
    engine::Handle<engine::AudioSource> UISource;
    engine::AudioClipPtr MenuMusic, InGameMusic;
    std::vector<engine::AudioClipPtr> UIClips;  // indexed by UIClipsEnum
    engine::Handle<UIHolder> UI;                // the four switch images

    // Run-time state.
    engine::Sequence MusicChangeSequence;
    float CurrentMusicTargetVolume = MUSIC_VOLUME_INGAME;

    void Inject(engine::Container& c) override;
    // Registers in AudioRouter.
    void Start() override;
    void OnDestroy() override;

    // Loading job at boot: the mixer's clock, then the three levels from the switches.
    void InitSound();
    void PlayMenuMusic();
    void PlayInGameMusic();
    // Cross-fades the music player to `clip` (at once when music is off).
    void PlayMusic(const engine::AudioClipPtr& clip);
    // Fades the music player out; it keeps playing silently.
    void StopMusic();
    // Playing: music at -20 dB, the in-game sounds up.
    void SetInGameVolume() override;
    // Menu, pause, stage start, video: music at -30 dB, the in-game sounds down.
    void SetPauseVolume() override;
    // Fades the music to the current target (when music is on).
    void UpdateMusicVolume();
    // The switch buttons.
    void ToggleSound();
    void ToggleMusic();
    // Plays `clip` once on the UI player at `volume` (0 to 1) after `delay` real seconds.
    void PlayUISound(UIClipsEnum clip, float volume, float delay) override;

    // A buzz of the device's vibrator, while the sounds are on.
    void Vibrate(int milliseconds);

    bool SoundsOn() const;
    bool MusicOn() const;

private:
    engine::AudioMixer& Mixer();
    // Fades a mixer parameter on real time, replacing the fade held in `tween`.
    void FadeMixer(engine::Tween& tween, const char* parameter, float decibels, float seconds);
    void KillMusicChange();
    void UpdateSwitchImages();

    engine::KeyValueStore* _store = nullptr;
    engine::Tween soundsFade, musicFade, inGameFade;
};

}  // namespace velmora
