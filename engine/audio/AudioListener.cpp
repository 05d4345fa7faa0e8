/*
 * Renders the world's audio for the current frame, timed by the world's clock.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine {

void AudioListener::LateUpdate() {
    GetWorld().GetAudio().Update(GetTime());
}

}  // namespace engine
