#pragma once
// The game's two music tracks, written as note sequences and rendered with the
// synthesised instruments into seamless loops:
//   the menu theme: calm, in D dorian, harp arpeggios, a pad, a flute tune and
//   bells (80 bpm, 16 bars, 48 s);
//   the in-game theme: driving, in A minor, drums, an ostinato bass and strings,
//   a brass tune (120 bpm, 16 bars, 32 s).
#include "content/audio/SoundBuffer.h"

namespace velmora {

class MusicComposer {
public:
    static constexpr float MENU_BPM = 80.f;
    static constexpr float INGAME_BPM = 120.f;
    static constexpr int BARS = 16;

    // Each buffer is exactly one loop long; its end runs on into its start.
    static SoundBuffer MenuTheme();
    static SoundBuffer InGameTheme();
};

}  // namespace velmora
