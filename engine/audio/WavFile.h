#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to what the game makes.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// False (and a log line) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace engine
