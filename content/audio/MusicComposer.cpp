#include "content/audio/MusicComposer.h"

#include <array>
#include <vector>

#include "content/audio/Instruments.h"

namespace velmora {
namespace {

// A melody note: start and length in beats from the start of its bar, MIDI pitch.
struct Tune {
    int Bar;
    float Beat;
    float Beats;
    int Pitch;
};

// Chords as MIDI notes (root first), one per bar.
using Chord = std::array<int, 4>;

// ---- menu ------------------------------------------------------------------
// D dorian with a borrowed Bb: Dm9 Bbmaj7 C Am7 | Dm G Bbmaj7 Csus | Dm G Bb C | Dm Am Bb-C Dm
const Chord MENU_CHORDS[MusicComposer::BARS] = {
    Chord{50, 57, 64, 65}, Chord{46, 53, 57, 62}, Chord{48, 55, 60, 64}, Chord{45, 52, 57, 60},
    Chord{50, 57, 62, 65}, Chord{43, 55, 59, 62}, Chord{46, 53, 57, 62}, Chord{48, 55, 60, 65},
    Chord{50, 57, 62, 65}, Chord{43, 55, 59, 62}, Chord{46, 53, 58, 62}, Chord{48, 55, 60, 64},
    Chord{50, 57, 62, 65}, Chord{45, 57, 60, 64}, Chord{46, 53, 58, 62}, Chord{50, 57, 62, 69},
};

const Tune MENU_TUNE[] = {
    {4, 0, 1.5f, 69},     {4, 1.5f, 0.5f, 72}, {4, 2, 2, 74},       {5, 0, 1, 71},        {5, 1, 1, 69},
    {5, 2, 2, 67},        {6, 0, 1.5f, 65},    {6, 1.5f, 0.5f, 67}, {6, 2, 1, 69},        {6, 3, 1, 72},
    {7, 0, 3, 67},        {7, 3, 1, 64},       {8, 0, 1, 62},       {8, 1, 1, 65},        {8, 2, 1.5f, 69},
    {8, 3.5f, 0.5f, 67},  {9, 0, 2, 71},       {9, 2, 1, 74},       {9, 3, 1, 71},        {10, 0, 1.5f, 74},
    {10, 1.5f, 0.5f, 72}, {10, 2, 2, 69},      {11, 0, 1, 67},      {11, 1, 1, 64},       {11, 2, 1, 67},
    {11, 3, 1, 72},       {12, 0, 2, 74},      {12, 2, 1, 76},      {12, 3, 1, 77},       {13, 0, 2, 76},
    {13, 2, 1, 72},       {13, 3, 1, 69},      {14, 0, 1.5f, 74},   {14, 1.5f, 0.5f, 72}, {14, 2, 2, 76},
    {15, 0, 3.5f, 74},
};

// ---- in-game ---------------------------------------------------------------
// A minor: Am F C G | Am F Dm E | Am F C G | F G E E
const Chord INGAME_CHORDS[MusicComposer::BARS] = {
    Chord{45, 57, 60, 64}, Chord{41, 57, 60, 65}, Chord{48, 55, 60, 64}, Chord{43, 55, 59, 62},
    Chord{45, 57, 60, 64}, Chord{41, 57, 60, 65}, Chord{38, 57, 62, 65}, Chord{40, 56, 59, 64},
    Chord{45, 57, 60, 64}, Chord{41, 57, 60, 65}, Chord{48, 55, 60, 64}, Chord{43, 55, 59, 62},
    Chord{41, 57, 60, 65}, Chord{43, 55, 59, 62}, Chord{40, 56, 59, 64}, Chord{40, 56, 59, 64},
};

const Tune INGAME_TUNE[] = {
    {4, 0, 1.5f, 69},    {4, 1.5f, 0.5f, 64}, {4, 2, 1, 69},  {4, 3, 0.5f, 71}, {4, 3.5f, 0.5f, 72},
    {5, 0, 1.5f, 72},    {5, 1.5f, 0.5f, 69}, {5, 2, 2, 65},  {6, 0, 1, 74},    {6, 1, 1, 72},
    {6, 2, 1, 69},       {6, 3, 1, 65},       {7, 0, 2, 64},  {7, 2, 1, 68},    {7, 3, 1, 71},
    {8, 0, 1.5f, 72},    {8, 1.5f, 0.5f, 71}, {8, 2, 1, 69},  {8, 3, 1, 76},    {9, 0, 1.5f, 77},
    {9, 1.5f, 0.5f, 76}, {9, 2, 2, 72},       {10, 0, 1, 76}, {10, 1, 1, 74},   {10, 2, 1, 72},
    {10, 3, 1, 67},      {11, 0, 2, 74},      {11, 2, 1, 71}, {11, 3, 1, 67},   {12, 0, 1, 69},
    {12, 1, 1, 72},      {12, 2, 2, 77},      {13, 0, 1, 67}, {13, 1, 1, 71},   {13, 2, 2, 74},
    {14, 0, 2, 76},      {14, 2, 1, 74},      {14, 3, 1, 71}, {15, 0, 2, 68},   {15, 2, 1, 71},
    {15, 3, 1, 76},
};

constexpr float TAIL_SECONDS = 5.f;  // long enough for every release and the reverb to die away

// Room for every tail past the loop end, then the room itself.
void AddRoom(SoundBuffer& part, float loopSeconds, const ReverbSettings& room) {
    part.Ensure(static_cast<int>((loopSeconds + TAIL_SECONDS) * 48000.f));
    part.ApplyReverb(room);
}

// Loop-seamless finishing: fold the tail back onto the start, then master.
SoundBuffer Finish(SoundBuffer music, float loopSeconds, float drive, float peak) {
    music.RemoveRumble(28.f);
    music.FoldLoop(loopSeconds);
    music.Normalize(1.f);
    music.Saturate(drive);
    music.Normalize(peak);
    return music;
}

}  // namespace

SoundBuffer MusicComposer::MenuTheme() {
    const float beat = 60.f / MENU_BPM;
    const float bar = 4.f * beat;
    const float loop = bar * BARS;
    SoundBuffer music(loop);
    uint32_t seed = 1;

    for (int b = 0; b < BARS; ++b) {
        const Chord& c = MENU_CHORDS[b];
        const float t0 = b * bar;
        // Pad: the upper three chord tones, held the whole bar.
        for (int k = 1; k < 4; ++k)
            Instruments::Pad(
                music, Note{t0, bar - 0.1f, static_cast<float>(c[k]), 0.55f, -0.4f + 0.4f * k, seed++}, 0.3f);
        // Bass: the root, with a soft fifth on beat three every other bar.
        Instruments::Bass(music, Note{t0, bar * 0.6f, static_cast<float>(c[0] - 12), 0.6f, 0.f, seed++},
                          0.1f);
        if (b % 2 == 1)
            Instruments::Bass(
                music, Note{t0 + 2.5f * beat, beat * 1.2f, static_cast<float>(c[0] - 5), 0.4f, 0.f, seed++},
                0.1f);
        // Harp: eighth-note arpeggio up and back over two octaves.
        static const int UP_DOWN[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int e = 0; e < 8; ++e) {
            int step = UP_DOWN[(e + (b % 4 == 3 ? 2 : 0)) % 8];
            int pitch = c[1 + step % 3] + 12 * (step / 3);
            float velocity = (e == 0 ? 0.75f : 0.5f) + 0.05f * static_cast<float>(e % 2);
            float pan = -0.5f + 0.14f * static_cast<float>(step);
            Instruments::Harp(
                music,
                Note{t0 + e * beat * 0.5f, beat * 0.5f, static_cast<float>(pitch), velocity, pan, seed++},
                0.55f);
        }
        // Bells on the first bar of each phrase, high and far.
        if (b % 4 == 0) {
            Instruments::Bell(music, Note{t0, beat, static_cast<float>(c[2] + 24), 0.35f, 0.5f, seed++});
            Instruments::Bell(
                music, Note{t0 + 1.5f * beat, beat, static_cast<float>(c[3] + 24), 0.25f, -0.5f, seed++});
        }
    }
    for (const Tune& n : MENU_TUNE)
        Instruments::Flute(music, Note{n.Bar * bar + n.Beat * beat, n.Beats * beat - 0.05f,
                                       static_cast<float>(n.Pitch), 0.7f, 0.1f, seed++});

    AddRoom(music, loop, ReverbSettings{0.85f, 0.45f, 0.35f, 1.f, 1.f, 0.02f});
    return Finish(std::move(music), loop, 1.2f, 0.95f);
}

SoundBuffer MusicComposer::InGameTheme() {
    const float beat = 60.f / INGAME_BPM;
    const float bar = 4.f * beat;
    const float loop = bar * BARS;
    SoundBuffer music(loop);
    SoundBuffer drums(loop);  // drier than the rest
    uint32_t seed = 1000;

    for (int b = 0; b < BARS; ++b) {
        const Chord& c = INGAME_CHORDS[b];
        const float t0 = b * bar;
        const bool fill = b == 7 || b == 15;

        // Pad underneath, quiet.
        for (int k = 1; k < 4; ++k)
            Instruments::Pad(
                music, Note{t0, bar - 0.05f, static_cast<float>(c[k] - 12), 0.35f, -0.5f + 0.33f * k, seed++},
                0.25f);
        // Bass: driving eighths on the root, octave and fifth for motion.
        static const int BASS_STEPS[8] = {0, 0, 12, 0, 0, 0, 7, 0};
        for (int e = 0; e < 8; ++e) {
            float velocity = e % 2 == 0 ? 0.85f : 0.6f;
            Instruments::Bass(music,
                              Note{t0 + e * beat * 0.5f, beat * 0.4f,
                                   static_cast<float>(c[0] - 12 + BASS_STEPS[e]), velocity, 0.f, seed++},
                              0.45f);
        }
        // Strings: sixteenth-note ostinato over the chord.
        static const int ARP[8] = {1, 2, 3, 2, 1, 2, 3, 2};
        for (int s = 0; s < 16; ++s) {
            int pitch = c[ARP[s % 8]] + (s >= 8 && b % 2 == 1 ? 12 : 0);
            float velocity = s % 4 == 0 ? 0.75f : 0.5f;
            Instruments::Staccato(music, Note{t0 + s * beat * 0.25f, beat * 0.18f, static_cast<float>(pitch),
                                              velocity, s % 2 == 0 ? -0.35f : 0.35f, seed++});
        }

        // Drums.
        if (b % 8 == 0) Instruments::Crash(drums, t0, 0.8f, seed++);
        Instruments::Kick(drums, t0, 1.f);
        Instruments::Kick(drums, t0 + 1.5f * beat, 0.8f);
        Instruments::Kick(drums, t0 + 2.f * beat, 0.95f);
        if (b % 2 == 1 && !fill) Instruments::Kick(drums, t0 + 3.5f * beat, 0.7f);
        Instruments::Snare(drums, t0 + beat, 0.9f, seed++);
        if (!fill) Instruments::Snare(drums, t0 + 3.f * beat, 0.9f, seed++);
        for (int h = 0; h < 8; ++h) {
            if (fill && h >= 6) break;
            bool open = h == 7 && b % 2 == 1;
            Instruments::HiHat(drums, t0 + h * beat * 0.5f, h % 2 == 0 ? 0.7f : 0.45f, open, seed++);
        }
        if (fill) {
            // Toms down the last beats, a snare roll into the next phrase.
            const float toms[4] = {190.f, 150.f, 120.f, 95.f};
            for (int k = 0; k < 4; ++k) {
                Instruments::Tom(drums, t0 + (3.f + k * 0.25f) * beat, 0.8f, toms[k], 0.4f - 0.27f * k);
                Instruments::Snare(drums, t0 + (2.f + k * 0.25f) * beat, 0.35f + 0.12f * k, seed++);
            }
        }
    }
    for (const Tune& n : INGAME_TUNE)
        Instruments::Brass(music, Note{n.Bar * bar + n.Beat * beat, n.Beats * beat - 0.04f,
                                       static_cast<float>(n.Pitch), 0.8f, 0.f, seed++});

    // One room for both, the drums sent to it at half the level so they stay dry and tight.
    SoundBuffer send = music;
    send.Mix(drums, 0.f, 0.5f);
    AddRoom(send, loop, ReverbSettings{0.6f, 0.5f, 0.22f, 0.f, 1.f, 0.015f});
    music.Mix(drums, 0.f, 1.f);
    music.Mix(send, 0.f, 1.f);
    return Finish(std::move(music), loop, 1.6f, 0.95f);
}

}  // namespace velmora
