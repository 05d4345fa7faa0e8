#pragma once
// Whatever plays the UI sounds (the audio controller). AudioRouter talks to it
// through this, so code below the audio layer can play a click.
#include "core/UIClipsEnum.h"

namespace velmora {

class IUISoundPlayer {
public:
    virtual ~IUISoundPlayer() = default;
    // Plays `clip` at `volume` (0 to 1) after `delay` seconds.
    virtual void PlayUISound(UIClipsEnum clip, float volume, float delay) = 0;
};

}  // namespace velmora
