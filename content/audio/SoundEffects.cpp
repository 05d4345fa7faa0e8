/*
 * Finishes layered clips: one-shots end with fades, while loops are folded and get none, since a
 * fade would open a gap at the seam.
 */
#include "content/audio/SoundEffects.h"

#include <algorithm>

#include "content/audio/Dsp.h"

namespace velmora {

SoundBuffer SoundEffects::Finish(SoundBuffer sound, float loudness, const ReverbSettings* room, float tail) {
    if (room) {
        // The extra frames are added before the reverb so that its ringing has somewhere to land.
        sound.Ensure(sound.Frames() + static_cast<int>(tail * dsp::SAMPLE_RATE));
        sound.ApplyReverb(*room);
    }
    sound.RemoveRumble(30.f);
    sound.Level(loudness);
    sound.FadeEdges(0.0015f, std::min(0.04f, sound.Seconds() * 0.15f));
    return sound;
}

SoundBuffer SoundEffects::FinishLoop(SoundBuffer sound, float loopSeconds, float loudness) {
    sound.FoldLoop(loopSeconds);
    sound.Level(loudness);
    return sound;
}

}  // namespace velmora
