#pragma once
// The recipes of every sound effect: the 30 interface sounds named by
// UIClipsEnum and the sounds of the world (spells, impacts, the crystal, towers,
// enemies, chests and coins). Each recipe layers tones, noise and pings and
// finishes the result (room, fades, level), so every clip starts and ends in
// silence, except the looping ones, which join end to start without a seam.
#include <string_view>
#include <vector>

#include "content/audio/SoundBuffer.h"
#include "core/UIClipsEnum.h"

namespace velmora {

struct WorldSoundInfo {
    std::string_view Name;
    bool Loop;    // a seamless loop (flight and travel sounds)
    bool Stereo;  // otherwise mono
};

class SoundEffects {
public:
    // The clip name of a UI sound (its identifier, e.g. "ParchmentOpen").
    static std::string_view UIName(UIClipsEnum clip);
    static bool UIStereo(UIClipsEnum clip);
    static SoundBuffer MakeUI(UIClipsEnum clip);

    static const std::vector<WorldSoundInfo>& WorldSounds();
    // The sound for a name of WorldSounds(); an empty buffer for any other name.
    static SoundBuffer MakeWorld(std::string_view name);

    // Every interface and world sound sits near this loudness (SoundBuffer::Loudness, dB);
    // recipes go a few dB up for big moments and down for small, frequent ones.
    static constexpr float STANDARD_LOUDNESS = -15.f;

    // Finishing for one-shot sounds: optional room with `tail` seconds to ring
    // out, rumble filter, level (loudness in dB), fades at both ends.
    static SoundBuffer Finish(SoundBuffer sound, float loudness, const ReverbSettings* room = nullptr,
                              float tail = 0.f);
    // Finishing for loops: fold at `loopSeconds` (the layers cross-fade over the
    // extra length they were rendered with), then level.
    static SoundBuffer FinishLoop(SoundBuffer sound, float loopSeconds, float loudness);
};

}  // namespace velmora
