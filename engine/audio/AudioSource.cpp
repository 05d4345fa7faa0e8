/*
 * Drives one source's sound by starting, releasing and inspecting voices that the world's audio
 * system owns. The main clip's voice is remembered by id, so a finished voice is just no longer
 * found, while one-shots are reached through the source they belong to. A position set while
 * nothing plays waits in startPosition for the next Begin.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::Play() {
    Begin(0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    Begin(seconds > 0.f ? seconds : 0.0);
}

void AudioSource::Begin(double delaySeconds) {
    if (!IsActiveAndEnabled()) return;
    AudioSystem& audio = GetWorld().GetAudio();
    audio.ReleaseVoice(mainVoice);  // a restart fades the old voice out instead of cutting it
    // The id is 0 for a missing or empty clip, and FindVoice finds nothing for 0.
    mainVoice = audio.StartVoice(*this, Clip, 1.f, true, startPosition, delaySeconds);
    startPosition = 0.0;
}

void AudioSource::Stop() {
    GetWorld().GetAudio().ReleaseVoicesOf(*this);
    mainVoice = 0;
    startPosition = 0.0;
}

void AudioSource::Pause() {
    GetWorld().GetAudio().SetPausedOf(*this, true);
}

void AudioSource::UnPause() {
    GetWorld().GetAudio().SetPausedOf(*this, false);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    GetWorld().GetAudio().StartVoice(*this, std::move(clip), volumeScale, false, 0.0, 0.0);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem& audio = GetWorld().GetAudio();
    const AudioSystem::Voice* v = audio.FindVoice(mainVoice);
    // A voice still waiting out its delay counts as playing; one that is fading out does not.
    if (v && !v->paused && v->releaseFrames < 0) return true;
    return audio.HasOneShotsOf(*this);
}

bool AudioSource::IsPaused() const {
    const AudioSystem::Voice* v = GetWorld().GetAudio().FindVoice(mainVoice);
    return v && v->paused;
}

float AudioSource::TimePosition() const {
    const AudioSystem::Voice* v = GetWorld().GetAudio().FindVoice(mainVoice);
    if (!v || v->releaseFrames >= 0) return static_cast<float>(startPosition);
    // Positions count clip frames: 22050 frames into a 44100 Hz clip is 0.5 s.
    return static_cast<float>(v->position / v->clip->SampleRate());
}

void AudioSource::SetTimePosition(float seconds) {
    double s = seconds > 0.f ? seconds : 0.0;
    AudioSystem::Voice* v = GetWorld().GetAudio().FindVoice(mainVoice);
    if (!v || v->releaseFrames >= 0) {
        startPosition = s;
        return;
    }
    // Stops at the last frame, because RenderVoice reads the frame at the position before it tests
    // for the end.
    v->position = std::min(s * v->clip->SampleRate(), static_cast<double>(v->clip->Frames() - 1));
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

// Going inactive or away fades out what is sounding within a few milliseconds
// rather than cutting it (a cut clicks); nothing else is heard from it.
void AudioSource::OnDisable() {
    GetWorld().GetAudio().ReleaseVoicesOf(*this);
    // Unlike Stop, this keeps startPosition, so a position set beforehand still applies to the
    // next Play.
    mainVoice = 0;
}

void AudioSource::OnDestroy() {
    GetWorld().GetAudio().ReleaseVoicesOf(*this);
    mainVoice = 0;
}

}  // namespace engine
