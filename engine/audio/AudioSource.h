#pragma once
// Plays clips from a scene object: its own clip (Play, with loop, pitch, delay,
// pause and a play position) and any number of overlapping one-shots. Sources
// follow the world's real time, so sounds go on while the game is paused, unless
// FollowTimeScale asks for the game clock (the pitch is then scaled by the time
// scale, and a time scale of 0 holds the sound).
//
// A source of an inactive object is silent: deactivating (or destroying) it
// stops everything it plays, with a 5 ms fade so nothing clicks, and Play on it
// does nothing. Settings take effect while playing.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr Clip;
    float Volume = 1.f;  // 0 to 1
    float Pitch = 1.f;   // playback speed, 0 to 4; 2 = an octave up, half as long
    bool Loop = false;
    bool PlayOnAwake = false;  // plays Clip each time the source becomes active
    bool FollowTimeScale = false;
    std::string OutputGroup =
        "InGame";  // a mixer group: world sounds; music and interface players name theirs

    // Plays Clip from the start (or from a position set while stopped); restarts it if playing.
    void Play();
    // As Play, after `seconds` of real time.
    void PlayDelayed(float seconds);
    // Stops Clip and every one-shot, with a few milliseconds of fade-out.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once at Volume * volumeScale, over whatever else is playing.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

    // True while Clip plays (or waits for its delay) or any one-shot sounds; false while paused.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Play position of Clip in seconds.
    float TimePosition() const;
    void SetTimePosition(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Begin(double delaySeconds);
    uint32_t mainVoice = 0;
    double startPosition = 0.0;  // seconds, used by the next Play
};

}  // namespace engine
