/*
 * Controls loudness on two independent layers: decibel levels on three mixer parameters, and the
 * music source's own volume from 0 to 1, which track changes fade. The two switches are read from
 * the key-value store whenever they are needed, so a toggle writes the store, then fades its
 * parameter and repaints the images. CurrentMusicTargetVolume joins play and pause to the music
 * switch, as the level music returns to when switched on. A new fade replaces the one held for its
 * parameter, and a new track change replaces the running sequence.
 */
#include "flow/AudioController.h"

#include "core/AudioRouter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "flow/UIHolder.h"

namespace velmora {

void AudioController::Inject(engine::Container& c) {
    _store = &c.Resolve<engine::KeyValueStore>();
}

void AudioController::Start() {
    AudioRouter::Register(this, this);
}

void AudioController::OnDestroy() {
    AudioRouter::Unregister(this);
}

engine::AudioMixer& AudioController::Mixer() {
    return MainAudioMixer ? *MainAudioMixer : GetWorld().GetAudio().GetMixer();
}

bool AudioController::SoundsOn() const {
    // Before Inject has set the store, the switch counts as on. With a store, a missing key reads
    // as 1, and a stored 0 or negative value means off.
    return !_store || _store->GetInt(SOUNDS_KEY, 1) > 0;
}

void AudioController::Vibrate(int milliseconds) {
    if (SoundsOn()) GetWorld().GetPlatform().Vibrate(milliseconds);
}

bool AudioController::MusicOn() const {
    return !_store || _store->GetInt(MUSIC_KEY, 1) > 0;
}

void AudioController::InitSound() {
    engine::AudioMixer& mixer = Mixer();
    mixer.SetUpdateMode(engine::AudioMixerUpdateModeEnum::UnscaledTime);
    // A fade still running would overwrite the levels set below at its next step.
    for (engine::Tween* fade : {&soundsFade, &musicFade, &inGameFade})
        if (fade->IsActive()) fade->Kill();
    mixer.SetFloat(SOUNDS_PARAMETER, SoundsOn() ? SOUND_VOLUME : SILENT);
    mixer.SetFloat(MUSIC_PARAMETER, MusicOn() ? CurrentMusicTargetVolume : SILENT);
    // The in-game group starts at full level whatever the switches say; the sound switch acts on
    // its own parameter.
    mixer.SetFloat(INGAME_PARAMETER, SOUND_VOLUME);
    UpdateSwitchImages();
}

void AudioController::FadeMixer(engine::Tween& tween, const char* parameter, float decibels, float seconds) {
    // Two fades writing one parameter would fight. The new one reads its start from the mixer, so
    // it carries on from wherever the old one stopped.
    if (tween.IsActive()) tween.Kill();
    // The mixer is looked up at each step (SetLink ends the tween with this controller).
    tween = GetTweens()
                .To<float>(
                    [this, parameter] {
                        // Stays the starting value if GetFloat writes nothing.
                        float value = SILENT;
                        Mixer().GetFloat(parameter, value);
                        return value;
                    },
                    [this, parameter](float value) { Mixer().SetFloat(parameter, value); }, decibels, seconds)
                .SetUpdate(true)
                .SetLink(this);
}

void AudioController::ToggleSound() {
    // Anything above 0 counts as on, so a stray stored value still toggles.
    int value = SoundsOn() ? 0 : 1;
    // Must come before UpdateSwitchImages, which reads the switch back from the store to choose
    // the colours.
    if (_store) _store->SetInt(SOUNDS_KEY, value);
    FadeMixer(soundsFade, SOUNDS_PARAMETER, value == 1 ? SOUND_VOLUME : SILENT, SWITCH_FADE);
    UpdateSwitchImages();
}

void AudioController::ToggleMusic() {
    int value = MusicOn() ? 0 : 1;
    if (_store) _store->SetInt(MUSIC_KEY, value);
    // Switching on fades to the level for the current state: -20 dB during play, -30 dB in a menu
    // or pause.
    FadeMixer(musicFade, MUSIC_PARAMETER, value == 0 ? SILENT : CurrentMusicTargetVolume, SWITCH_FADE);
    UpdateSwitchImages();
}

void AudioController::SetInGameVolume() {
    // Set even while music is off, so that a later ToggleMusic or InitSound uses the right level.
    CurrentMusicTargetVolume = MUSIC_VOLUME_INGAME;
    FadeMixer(inGameFade, INGAME_PARAMETER, SOUND_VOLUME, INGAME_FADE);
    UpdateMusicVolume();
}

void AudioController::SetPauseVolume() {
    CurrentMusicTargetVolume = MUSIC_VOLUME_PAUSE_MENU;
    // The in-game group goes down to -80 dB in 0.25 s, while the music merely drops to -30 dB over
    // 0.5 s.
    FadeMixer(inGameFade, INGAME_PARAMETER, SILENT, INGAME_FADE);
    UpdateMusicVolume();
}

void AudioController::UpdateMusicVolume() {
    if (MusicOn()) FadeMixer(musicFade, MUSIC_PARAMETER, CurrentMusicTargetVolume, SWITCH_FADE);
}

void AudioController::KillMusicChange() {
    // A killed change leaves the source at whatever volume it had reached; callers must set or
    // fade it from there.
    if (MusicChangeSequence.IsActive() && !MusicChangeSequence.IsComplete()) MusicChangeSequence.Kill();
}

void AudioController::PlayMenuMusic() {
    PlayMusic(MenuMusic);
}

void AudioController::PlayInGameMusic() {
    PlayMusic(InGameMusic);
}

void AudioController::PlayMusic(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = MusicSource.Get();
    if (!source) return;
    if (!MusicOn()) {
        // At once: the mixer keeps it silent. A cross-fade still running would
        // later swap its own clip in, and a faded-out player would stay mute once
        // music is switched back on, so both are settled here.
        KillMusicChange();
        source->Volume = 1.f;
        source->Clip = clip;
        source->Play();
        return;
    }
    KillMusicChange();
    engine::TweenManager& tweens = GetTweens();
    // The callbacks hold a handle, not the raw pointer, so they can tell when the source has gone
    // before the sequence ends.
    engine::Handle<engine::AudioSource> player = MusicSource;
    auto volume = [player] { return player ? player->Volume : 0.f; };
    auto setVolume = [player](float v) {
        if (player) player->Volume = v;
    };
    MusicChangeSequence = tweens.CreateSequence();
    // Half a second down, the clip swap at silence, then half a second up. After an interrupted
    // change the first half starts from the volume left behind, for example 0.4. The callback
    // captures its own copy of the clip pointer, since the caller's reference may be gone by then.
    MusicChangeSequence.Append(tweens.To<float>(volume, setVolume, 0.f, MUSIC_CHANGE_FADE))
        .AppendCallback([player, clip] {
            if (!player) return;
            player->Clip = clip;
            player->Play();
        })
        .Append(tweens.To<float>(volume, setVolume, 1.f, MUSIC_CHANGE_FADE));
    MusicChangeSequence.SetUpdate(true).SetLink(this);
}

// Leaves the source at volume 0. PlayMusic brings it back to 1, through the second half of its
// cross-fade or directly when music is off.
void AudioController::StopMusic() {
    KillMusicChange();
    engine::TweenManager& tweens = GetTweens();
    engine::Handle<engine::AudioSource> player = MusicSource;
    MusicChangeSequence = tweens.CreateSequence();
    MusicChangeSequence.Append(tweens.To<float>([player] { return player ? player->Volume : 0.f; },
                                                [player](float v) {
                                                    if (player) player->Volume = v;
                                                },
                                                0.f, MUSIC_CHANGE_FADE));
    MusicChangeSequence.SetUpdate(true).SetLink(this);
}

void AudioController::PlayUISound(UIClipsEnum clip, float volume, float delay) {
    engine::AudioSource* source = UISource.Get();
    if (!source) return;
    if (delay > 0.f) {
        engine::Handle<AudioController> self(this);
        GetTweens()
            .DelayedCall(
                delay,
                [self, clip, volume] {
                    // Calls itself again with no delay, so the source and the clip are looked up
                    // when the sound is due, not when it was requested.
                    if (self) self->PlayUISound(clip, volume, 0.f);
                },
                true)
            .SetLink(this);
        return;
    }
    auto index = static_cast<size_t>(clip);
    // A value beyond the list or an empty slot plays nothing. A negative value would turn into a
    // huge index and be rejected here too.
    if (index >= UIClips.size() || !UIClips[index]) return;
    source->PlayOneShot(UIClips[index], volume);
}

void AudioController::UpdateSwitchImages() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    auto paint = [](engine::Handle<engine::Image>& inGame, engine::Handle<engine::Image>& mainMenu, bool on) {
        glm::vec4 color = on ? SWITCH_ON_COLOR : SWITCH_OFF_COLOR;
        if (inGame) {
            inGame->Color = color;
            color = inGame->Color;  // the main-menu copy follows the in-game switch
        }
        if (mainMenu) mainMenu->Color = color;
    };
    paint(ui->SoundToggle, ui->MainMenuSoundToggle, SoundsOn());
    paint(ui->MusicToggle, ui->MainMenuMusicToggle, MusicOn());
}

}  // namespace velmora
