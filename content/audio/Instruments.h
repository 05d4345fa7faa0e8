#pragma once
// The synthesised instruments of the music (and a few sounds): each renders one
// note into a SoundBuffer. Notes carry their own seed where noise is involved, so
// a piece renders the same every time.
#include <cstdint>

#include "content/audio/SoundBuffer.h"

namespace velmora {

struct Note {
    float Start = 0.f;      // seconds
    float Length = 0.5f;    // seconds the key is held (tails ring on past it)
    float Pitch = 60.f;     // MIDI note number
    float Velocity = 0.8f;  // 0 to 1
    float Pan = 0.f;        // -1 left to 1 right
    uint32_t Seed = 1;
};

class Instruments {
public:
    // Plucked string (Karplus-Strong): harp and lute-like arpeggios.
    static void Harp(SoundBuffer& out, const Note& note, float brightness = 0.6f);
    // Slow, warm chord pad: detuned saws through a soft low-pass.
    static void Pad(SoundBuffer& out, const Note& note, float brightness = 0.4f);
    // Breathy flute with delayed vibrato.
    static void Flute(SoundBuffer& out, const Note& note);
    // Round bass: triangle and sine, with a little bite at the start.
    static void Bass(SoundBuffer& out, const Note& note, float bite = 0.3f);
    // Short bowed/plucked string for ostinatos.
    static void Staccato(SoundBuffer& out, const Note& note);
    // Brass lead: the filter opens with the loudness, a small scoop into pitch.
    static void Brass(SoundBuffer& out, const Note& note);
    // FM bell / celesta.
    static void Bell(SoundBuffer& out, const Note& note, float ratio = 3.5f, float index = 2.5f);

    // Percussion; `at` in seconds.
    static void Kick(SoundBuffer& out, float at, float velocity);
    static void Snare(SoundBuffer& out, float at, float velocity, uint32_t seed);
    static void HiHat(SoundBuffer& out, float at, float velocity, bool open, uint32_t seed, float pan = 0.2f);
    static void Tom(SoundBuffer& out, float at, float velocity, float hz, float pan = 0.f);
    static void Crash(SoundBuffer& out, float at, float velocity, uint32_t seed);
    // A deep drum (taiko-like) for impacts and announcements.
    static void Taiko(SoundBuffer& out, float at, float velocity, float hz = 70.f);
};

}  // namespace velmora
