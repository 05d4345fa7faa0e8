// The interface sounds: a recipe per UIClipsEnum value, and UI_CLIPS at the end,
// the one table that names them and says which are stereo.
#include <cstddef>
#include <iterator>

#include "content/audio/Instruments.h"
#include "content/audio/SoundEffects.h"
#include "content/audio/SoundLayers.h"

namespace velmora {
namespace {

using F = FilterEnum;
using W = WaveEnum;
using L = SoundLayers;

// Values are positional: RoomSize, Damping, Wet, Dry, Width, PreDelay, so reordering
// ReverbSettings would silently change all three presets. Reverb derives the 60 dB decay time as
// 0.2 + 4 * RoomSize squared: 0.3 gives 0.56 s here, 0.6 gives 1.64 s for ROOM and 0.85 gives
// about 3.1 s for HALL. Dry stays at 1, so Wet only adds room on top of the direct sound.
const ReverbSettings SMALL_ROOM{0.3f, 0.5f, 0.1f, 1.f, 1.f, 0.005f};
const ReverbSettings ROOM{0.6f, 0.45f, 0.22f, 1.f, 1.f, 0.01f};
// The recipes pass these presets to Finish by address, which works because they live at namespace
// scope for the whole run. The 0.02 s pre-delay is about 960 samples at 48 kHz, which keeps the
// attack apart from the tail.
const ReverbSettings HALL{0.85f, 0.4f, 0.32f, 1.f, 1.f, 0.02f};

// Three short layers start together: a falling blip, a burst of hiss and a lower body. The longest
// lasts 0.08 s, so with 0.12 s of tail the clip comes to about 0.2 s.
SoundBuffer Click() {
    SoundBuffer b;
    // GlideTime confines the pitch drop to the first 0.02 s of the 0.06 s tone. The 0.0008 s
    // attack is about 38 samples, short enough to be heard as a tap but still a ramp rather than a
    // jump.
    L::Tone(b, {.Length = 0.06f,
                .From = 2200.f,
                .To = 900.f,
                .GlideTime = 0.02f,
                .Attack = 0.0008f,
                .Decay = 0.05f,
                .Release = 0.01f,
                .Gain = 0.6f});
    L::Noise(b, {.Length = 0.015f,
                 .Filter = F::Highpass,
                 .From = 3500.f,
                 .To = 3500.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.012f,
                 .Release = 0.003f,
                 .Gain = 0.4f,
                 .Seed = 11});
    L::Tone(b, {.Length = 0.08f, .From = 320.f, .To = 200.f, .Attack = 0.001f, .Decay = 0.06f, .Gain = 0.3f});
    // Finish takes its buffer by value, so b itself stays unfinished and the returned buffer is
    // the one that counts. The tail is far shorter than SMALL_ROOM's 0.56 s decay: after 0.12 s
    // the room has dropped only about 13 dB, and the closing fade has to bring the rest to
    // silence.
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.12f);
}

SoundBuffer ParchmentFly() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.7f,
                 .Filter = F::Bandpass,
                 .From = 700.f,
                 .To = 2600.f,
                 .Q = 0.8f,
                 .Attack = 0.25f,
                 .Release = 0.35f,
                 .Gain = 0.8f,
                 .PanFrom = -0.6f,
                 .PanTo = 0.6f,
                 .Flutter = 18.f,
                 .FlutterDepth = 0.6f,
                 .Seed = 21});
    L::Crackle(b, 0.05f, 0.6f, 40.f, 3500.f, 0.25f, 0.f, 22);
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.15f);
}

// Crackle carries the paper, with a rising hiss behind it and a low thud at the start.
SoundBuffer ParchmentOpen() {
    SoundBuffer b;
    L::Crackle(b, 0.f, 0.45f, 90.f, 3000.f, 0.5f, 0.8f, 31);
    // Decay is longer than Length here, so the layer has not died away by itself when it ends; the
    // 0.1 s release is what closes it without a click.
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Highpass,
                 .From = 2000.f,
                 .To = 4000.f,
                 .Q = 0.7f,
                 .Attack = 0.02f,
                 .Decay = 0.6f,
                 .Release = 0.1f,
                 .Gain = 0.35f,
                 .Flutter = 30.f,
                 .FlutterDepth = 0.5f,
                 .Seed = 32});
    L::Tone(b, {.Length = 0.15f, .From = 140.f, .To = 90.f, .Attack = 0.002f, .Decay = 0.12f, .Gain = 0.35f});
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.12f);
}

// This reverses the opening: the hiss sweeps from 4000 down to 2000 Hz, and the thud comes near
// the end instead of at the start.
SoundBuffer ParchmentClose() {
    SoundBuffer b;
    L::Crackle(b, 0.f, 0.3f, 80.f, 2600.f, 0.4f, 0.f, 41);
    L::Noise(b, {.Length = 0.35f,
                 .Filter = F::Highpass,
                 .From = 4000.f,
                 .To = 2000.f,
                 .Q = 0.7f,
                 .Attack = 0.1f,
                 .Release = 0.1f,
                 .Gain = 0.3f,
                 .Flutter = 28.f,
                 .FlutterDepth = 0.5f,
                 .Seed = 42});
    // The tone and the low-passed noise below share Start 0.3 and are heard as one thump, so move
    // them together. The hiss lasts until 0.35 s and overlaps the thump by 0.05 s, which leaves no
    // gap before it.
    L::Tone(b, {.Start = 0.3f,
                .Length = 0.15f,
                .From = 120.f,
                .To = 80.f,
                .Attack = 0.003f,
                .Decay = 0.1f,
                .Gain = 0.45f});
    L::Noise(b, {.Start = 0.3f,
                 .Length = 0.08f,
                 .Filter = F::Lowpass,
                 .From = 600.f,
                 .To = 600.f,
                 .Q = 0.7f,
                 .Attack = 0.002f,
                 .Decay = 0.05f,
                 .Gain = 0.3f,
                 .Seed = 43});
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.12f);
}

// A rising run of five chimes, each ringing for 1 s, so that they pile up into a chord. The last
// starts at 4 * 0.07 = 0.28 s and the layers end by 1.28 s, before the room's 0.8 s.
SoundBuffer Upgrade() {
    SoundBuffer b;
    const float notes[5] = {1046.5f, 1318.5f, 1568.f, 2093.f, 2637.f};
    // Odd k goes right and even k left, so the notes alternate sides, beginning and ending on the
    // left. The frequencies are C, E, G, C and E of a C major chord.
    for (int k = 0; k < 5; ++k)
        L::Fm(b, {.Start = 0.07f * k,
                  .Length = 1.f,
                  .Hz = notes[k],
                  .Ratio = 2.f,
                  .Index = 1.5f,
                  .IndexDecay = 0.3f,
                  .Decay = 0.9f,
                  .Gain = 0.35f,
                  .Pan = k % 2 ? 0.35f : -0.35f});
    // This starts with the fifth chime, at 0.28 s, but holds the pitch of the fourth, 2093 Hz,
    // under it. The slight vibrato keeps the sustained sine from sounding static.
    L::Tone(b, {.Start = 0.28f,
                .Length = 1.f,
                .From = 2093.f,
                .To = 2093.f,
                .Attack = 0.01f,
                .Decay = 0.8f,
                .Gain = 0.15f,
                .Vibrato = 0.004f});
    L::Noise(b, {.Start = 0.2f,
                 .Length = 0.9f,
                 .Filter = F::Highpass,
                 .From = 6000.f,
                 .To = 9000.f,
                 .Q = 0.7f,
                 .Attack = 0.1f,
                 .Decay = 0.6f,
                 .Gain = 0.12f,
                 .PanFrom = -0.5f,
                 .PanTo = 0.5f,
                 .Seed = 51});
    return SoundEffects::Finish(b, -13.f, &ROOM, 0.8f);
}

// Held pads lie under a brass line that steps down through the pads' own pitches: 69, 65, then 62.
// The final brass note is doubled 12 lower at 50, and drum and bell land with it at 1 s.
SoundBuffer DefeatSting() {
    SoundBuffer b;
    // Each note takes the next seed, so the layers differ from one another while the recipe passes
    // the same numbers on every call. Adding or removing a note in the middle shifts the seeds of
    // all that follow it and may change how they sound.
    uint32_t seed = 61;
    for (float pitch : {62.f, 65.f, 69.f})
        Instruments::Pad(b, Note{0.f, 1.6f, pitch, 0.7f, 0.f, seed++}, 0.3f);
    Instruments::Brass(b, Note{0.f, 0.45f, 69.f, 0.75f, 0.f, seed++});
    Instruments::Brass(b, Note{0.5f, 0.45f, 65.f, 0.7f, 0.f, seed++});
    Instruments::Brass(b, Note{1.f, 1.1f, 62.f, 0.7f, 0.f, seed++});
    Instruments::Brass(b, Note{1.f, 1.1f, 50.f, 0.5f, 0.f, seed++});
    Instruments::Taiko(b, 1.f, 0.8f, 55.f);
    Instruments::Bell(b, Note{1.f, 1.f, 50.f, 0.5f, 0.f, seed++}, 1.41f, 1.5f);
    return SoundEffects::Finish(b, -13.f, &HALL, 1.2f);
}

// A three-note brass run leads into a chord at 0.45 s, where pads, drum, crash and bells join in.
SoundBuffer VictorySting() {
    SoundBuffer b;
    uint32_t seed = 71;
    const float run[3] = {67.f, 72.f, 76.f};
    // The notes start at 0, 0.15 and 0.3 s and last 0.13 s, which leaves 0.02 s of air between
    // them. The chord falls on the next step, 3 * 0.15 = 0.45 s; if the spacing changes, the 0.45
    // in the layers below must follow.
    for (int k = 0; k < 3; ++k)
        Instruments::Brass(b, Note{0.15f * k, 0.13f, run[k], 1.f, 0.f, seed++});
    Instruments::Brass(b, Note{0.45f, 1.2f, 79.f, 0.85f, 0.f, seed++});
    Instruments::Brass(b, Note{0.45f, 1.2f, 76.f, 0.6f, -0.3f, seed++});
    Instruments::Brass(b, Note{0.45f, 1.2f, 72.f, 0.6f, 0.3f, seed++});
    for (float pitch : {60.f, 64.f, 67.f, 72.f})
        Instruments::Pad(b, Note{0.45f, 1.2f, pitch, 0.6f, 0.f, seed++}, 0.5f);
    Instruments::Taiko(b, 0.45f, 0.5f, 65.f);
    Instruments::Crash(b, 0.45f, 0.4f, seed++);
    const float bells[3] = {84.f, 88.f, 91.f};
    // The bells follow the chord one by one at 0.45, 0.55 and 0.65 s, panned -0.4, 0 and 0.4.
    // Their pitches are the three brass notes 72, 76 and 79 raised by 12.
    for (int k = 0; k < 3; ++k)
        Instruments::Bell(b, Note{0.45f + 0.1f * k, 0.5f, bells[k], 0.5f, -0.4f + 0.4f * k, seed++}, 2.f,
                          1.2f);
    // At -12 dB this is the loudest of the interface recipes, 3 dB above STANDARD_LOUDNESS.
    return SoundEffects::Finish(b, -12.f, &HALL, 1.2f);
}

// Two noise bands rise and move from left to right together. The lower one pans less, 0.4 against
// 0.7, so the weight of the sound stays nearer the centre. Both use the same attack and release,
// which makes them swell as one.
SoundBuffer Whoosh1() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.55f,
                 .Filter = F::Bandpass,
                 .From = 400.f,
                 .To = 3200.f,
                 .Q = 1.2f,
                 .Attack = 0.3f,
                 .Release = 0.22f,
                 .Gain = 0.9f,
                 .PanFrom = -0.7f,
                 .PanTo = 0.7f,
                 .Seed = 81});
    L::Noise(b, {.Length = 0.55f,
                 .Filter = F::Lowpass,
                 .From = 300.f,
                 .To = 900.f,
                 .Q = 0.7f,
                 .Attack = 0.3f,
                 .Release = 0.22f,
                 .Gain = 0.4f,
                 .PanFrom = -0.4f,
                 .PanTo = 0.4f,
                 .Seed = 82});
    // With no room argument, Finish gets a null pointer and a zero tail, so the clip ends with its
    // layers; their own release has to shape the ending.
    return SoundEffects::Finish(b, -16.f);
}

// The counterpart of Whoosh1: the band falls instead of rising and travels from right to left. The
// release is twice the attack, so it peaks early and then recedes.
SoundBuffer Whoosh2() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.65f,
                 .Filter = F::Bandpass,
                 .From = 2800.f,
                 .To = 300.f,
                 .Q = 1.f,
                 .Attack = 0.2f,
                 .Release = 0.4f,
                 .Gain = 0.9f,
                 .PanFrom = 0.7f,
                 .PanTo = -0.7f,
                 .Seed = 91});
    L::Tone(b, {.Length = 0.65f, .From = 90.f, .To = 50.f, .Attack = 0.2f, .Release = 0.4f, .Gain = 0.25f});
    return SoundEffects::Finish(b, -16.f);
}

// A lower and slightly quieter relative of Click. A steady 3000 Hz tick supplies the bright edge
// that Click gets from noise, so no seed is needed.
SoundBuffer Click2() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.05f,
                .From = 1500.f,
                .To = 700.f,
                .GlideTime = 0.015f,
                .Attack = 0.0008f,
                .Decay = 0.04f,
                .Release = 0.01f,
                .Gain = 0.6f});
    L::Tone(b, {.Length = 0.03f,
                .From = 3000.f,
                .To = 3000.f,
                .Attack = 0.0008f,
                .Decay = 0.015f,
                .Release = 0.005f,
                .Gain = 0.2f});
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.1f);
}

// Two chimes a fifth apart, 1318.5 and 1975.5 Hz, with the second 0.05 s late. Its length is
// shortened by the same 0.05 s so that both end at 0.6 s.
SoundBuffer MissileSelected() {
    SoundBuffer b;
    // A ratio just off 3 puts the modulator about 13 Hz away from the exact harmonic (0.01 *
    // 1318.5), which gives a shimmer that a whole ratio would not.
    L::Fm(b, {.Length = 0.6f, .Hz = 1318.5f, .Ratio = 3.01f, .Index = 1.2f, .Decay = 0.5f, .Gain = 0.4f});
    L::Fm(b, {.Start = 0.05f,
              .Length = 0.55f,
              .Hz = 1975.5f,
              .Ratio = 2.f,
              .Index = 0.8f,
              .Decay = 0.4f,
              .Gain = 0.3f,
              .Pan = 0.3f});
    L::Tone(b,
            {.Length = 0.14f, .From = 880.f, .To = 1760.f, .Attack = 0.005f, .Decay = 0.1f, .Gain = 0.15f});
    L::Noise(b, {.Length = 0.4f,
                 .Filter = F::Highpass,
                 .From = 7000.f,
                 .To = 7000.f,
                 .Q = 0.7f,
                 .Attack = 0.02f,
                 .Decay = 0.3f,
                 .Gain = 0.08f,
                 .Seed = 101});
    return SoundEffects::Finish(b, -15.f, &ROOM, 0.5f);
}

// The filter opening from 300 to 2500 Hz makes the flare, with crackle for sparks and a saw tone
// rising beneath it. The noise swells over 0.15 s, so there is no hard hit at the start.
SoundBuffer FireballSelected() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.6f,
                 .Filter = F::Lowpass,
                 .From = 300.f,
                 .To = 2500.f,
                 .Q = 0.9f,
                 .Attack = 0.15f,
                 .Release = 0.3f,
                 .Gain = 0.9f,
                 .Seed = 111});
    L::Crackle(b, 0.05f, 0.5f, 60.f, 1800.f, 0.35f, 0.6f, 112);
    L::Tone(b, {.Length = 0.5f,
                .From = 80.f,
                .To = 140.f,
                .Wave = W::Saw,
                .Attack = 0.1f,
                .Release = 0.3f,
                .Gain = 0.35f,
                .Tone = 3.f});
    return SoundEffects::Finish(b, -15.f, &SMALL_ROOM, 0.2f);
}

// Ratios of 1.41 and 1.73 are not whole numbers, so the partials do not line up as harmonics and
// the two tones ring like ice or metal. The second starts at 0.06 s and lasts 0.64 s, which ends
// it with the first at 0.7 s.
SoundBuffer SpearSelected() {
    SoundBuffer b;
    L::Fm(b, {.Length = 0.7f, .Hz = 2637.f, .Ratio = 1.41f, .Index = 1.5f, .Decay = 0.5f, .Gain = 0.3f});
    L::Fm(b, {.Start = 0.06f,
              .Length = 0.64f,
              .Hz = 3136.f,
              .Ratio = 1.73f,
              .Index = 1.2f,
              .Decay = 0.45f,
              .Gain = 0.25f,
              .Pan = -0.3f});
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Bandpass,
                 .From = 6000.f,
                 .To = 2500.f,
                 .Q = 3.f,
                 .Attack = 0.02f,
                 .Decay = 0.4f,
                 .Gain = 0.4f,
                 .Seed = 121});
    L::Shards(b, 0.f, 0.3f, 6, 3000.f, 6500.f, 0.12f, 122);
    return SoundEffects::Finish(b, -15.f, &ROOM, 0.5f);
}

// The crack comes first and the rumble after it: the bright burst is over at 0.12 s, while the low
// noise starts at 0.05 s and runs to 1.05 s, setting the length of the dry sound.
SoundBuffer StormSelected() {
    SoundBuffer b;
    // Vibrato is normally a slow, tiny wobble; at depth 0.3 and 37 cycles a second it is fast and
    // wide enough to roughen the tone into an electric buzz.
    L::Tone(b, {.Length = 0.35f,
                .From = 110.f,
                .To = 80.f,
                .Wave = W::Saw,
                .Attack = 0.002f,
                .Decay = 0.3f,
                .Gain = 0.4f,
                .Vibrato = 0.3f,
                .VibratoRate = 37.f,
                .Tone = 8.f});
    L::Noise(b, {.Length = 0.12f,
                 .Filter = F::Highpass,
                 .From = 2500.f,
                 .To = 2500.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.08f,
                 .Gain = 0.8f,
                 .Seed = 131});
    L::Noise(b, {.Start = 0.05f,
                 .Length = 1.f,
                 .Filter = F::Lowpass,
                 .From = 400.f,
                 .To = 150.f,
                 .Q = 0.7f,
                 .Attack = 0.05f,
                 .Decay = 0.8f,
                 .Gain = 0.6f,
                 .Seed = 132});
    L::Crackle(b, 0.f, 0.4f, 120.f, 4500.f, 0.3f, 0.3f, 133);
    return SoundEffects::Finish(b, -14.f, &ROOM, 0.4f);
}

// A dense spray of shards and a hiss give the break, and the long FM tone with its uneven ratio of
// 2.76 keeps ringing after them. It lasts 1.4 s, against 0.5 s for the noise.
SoundBuffer DefeatCrystal() {
    SoundBuffer b;
    L::Shards(b, 0.f, 1.f, 40, 1800.f, 7000.f, 0.35f, 141);
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Highpass,
                 .From = 3000.f,
                 .To = 5000.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.4f,
                 .Gain = 0.5f,
                 .Seed = 142});
    L::Fm(b, {.Length = 1.4f, .Hz = 660.f, .Ratio = 2.76f, .Index = 3.f, .Decay = 1.2f, .Gain = 0.3f});
    L::Tone(b, {.Length = 0.4f, .From = 120.f, .To = 60.f, .Attack = 0.002f, .Decay = 0.3f, .Gain = 0.3f});
    return SoundEffects::Finish(b, -14.f, &HALL, 1.f);
}

SoundBuffer WingsWoosh() {
    SoundBuffer b;
    // The beats start at 0, 0.22 and 0.44 s and last 0.26 s, so neighbours overlap by 0.04 s. Gain
    // falls from 0.9 through 0.75 to 0.6, and each beat starts at the pan where the one before it
    // ended: -0.3 to 0, 0 to 0.3, 0.3 to 0.6. The u suffix keeps the seed sum unsigned; a signed
    // variable would be a narrowing error in braces for an unsigned field.
    for (int k = 0; k < 3; ++k)
        L::Noise(b, {.Start = 0.22f * k,
                     .Length = 0.26f,
                     .Filter = F::Bandpass,
                     .From = 300.f,
                     .To = 900.f,
                     .Q = 0.7f,
                     .Attack = 0.09f,
                     .Release = 0.14f,
                     .Gain = 0.9f - 0.15f * k,
                     .PanFrom = -0.3f + 0.3f * k,
                     .PanTo = 0.3f * k,
                     .Seed = 151u + k});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.15f);
}

// The second horn enters 0.05 s late and is 0.05 s shorter, so the entry is staggered but both
// stop at 1 s.
SoundBuffer WaveStart() {
    SoundBuffer b;
    Instruments::Brass(b, Note{0.f, 1.f, 50.f, 0.9f, 0.f, 161});
    Instruments::Brass(b, Note{0.05f, 0.95f, 57.f, 0.6f, 0.f, 162});
    Instruments::Taiko(b, 0.f, 0.8f, 60.f);
    return SoundEffects::Finish(b, -14.f, &HALL, 1.f);
}

// Two square tones in quick succession, the second a fourth higher and left to ring.
SoundBuffer Coin() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.09f,
                .From = 987.8f,
                .To = 987.8f,
                .Wave = W::Square,
                .Attack = 0.001f,
                .Release = 0.01f,
                .Gain = 0.35f,
                .Tone = 4.f});
    // It begins at 0.08 s, while the first tone lasts until 0.09 s. That 0.01 s overlap equals the
    // first tone's release, so one fades out as the other comes in. The FM layer below starts at
    // the same moment, an octave up at 2637 Hz.
    L::Tone(b, {.Start = 0.08f,
                .Length = 0.45f,
                .From = 1318.5f,
                .To = 1318.5f,
                .Wave = W::Square,
                .Attack = 0.001f,
                .Decay = 0.35f,
                .Gain = 0.35f,
                .Tone = 4.f});
    L::Fm(b, {.Start = 0.08f,
              .Length = 0.35f,
              .Hz = 2637.f,
              .Ratio = 2.f,
              .Index = 0.5f,
              .Decay = 0.3f,
              .Gain = 0.12f});
    return SoundEffects::Finish(b, -15.f, &SMALL_ROOM, 0.15f);
}

// The shortest and, at -18 dB, the quietest of the interface recipes. It has no room either, so it
// stays dry and lasts only 0.035 s.
SoundBuffer Click3() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.035f,
                .From = 2400.f,
                .To = 1800.f,
                .Attack = 0.0006f,
                .Decay = 0.025f,
                .Release = 0.006f,
                .Gain = 0.6f});
    L::Noise(b, {.Length = 0.008f,
                 .Filter = F::Highpass,
                 .From = 5000.f,
                 .To = 5000.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.006f,
                 .Release = 0.002f,
                 .Gain = 0.2f,
                 .Seed = 181});
    return SoundEffects::Finish(b, -18.f);
}

// Built as a pair with WaveOut: this one swells slowly, over 0.35 s, and moves from the left to
// the centre, and WaveOut picks up from the centre and leaves to the right. Change the pan or
// sweep of one with the other in mind.
SoundBuffer WaveIn() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.55f,
                 .Filter = F::Bandpass,
                 .From = 500.f,
                 .To = 3500.f,
                 .Q = 1.5f,
                 .Attack = 0.35f,
                 .Release = 0.15f,
                 .Gain = 0.8f,
                 .PanFrom = -0.5f,
                 .PanTo = 0.f,
                 .Seed = 191});
    L::Tone(b, {.Length = 0.55f,
                .From = 220.f,
                .To = 660.f,
                .Wave = W::Triangle,
                .Attack = 0.35f,
                .Release = 0.15f,
                .Gain = 0.12f});
    return SoundEffects::Finish(b, -16.f);
}

// The envelope is turned round from WaveIn, with a 0.05 s attack and a 0.4 s release, so the sound
// starts near full level and drains away as the pitch falls.
SoundBuffer WaveOut() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.55f,
                 .Filter = F::Bandpass,
                 .From = 3500.f,
                 .To = 400.f,
                 .Q = 1.5f,
                 .Attack = 0.05f,
                 .Release = 0.4f,
                 .Gain = 0.8f,
                 .PanFrom = 0.f,
                 .PanTo = 0.5f,
                 .Seed = 201});
    L::Tone(b, {.Length = 0.55f,
                .From = 660.f,
                .To = 200.f,
                .Wave = W::Triangle,
                .Attack = 0.05f,
                .Release = 0.4f,
                .Gain = 0.12f});
    return SoundEffects::Finish(b, -16.f);
}

// Drum, tom, a dull noise burst and a quiet metallic tone all start at 0 and fuse into a single
// stroke. The FM tone lasts 0.6 s, well past the 0.08 s noise.
SoundBuffer WaveNumberShow() {
    SoundBuffer b;
    Instruments::Taiko(b, 0.f, 1.f, 65.f);
    Instruments::Tom(b, 0.f, 0.5f, 140.f);
    L::Noise(b, {.Length = 0.08f,
                 .Filter = F::Lowpass,
                 .From = 1500.f,
                 .To = 1500.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.06f,
                 .Gain = 0.3f,
                 .Seed = 211});
    L::Fm(b, {.Length = 0.6f, .Hz = 420.f, .Ratio = 1.41f, .Index = 2.f, .Decay = 0.5f, .Gain = 0.12f});
    return SoundEffects::Finish(b, -14.f, &ROOM, 0.6f);
}

SoundBuffer WaveTextShow() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.3f,
                 .Filter = F::Highpass,
                 .From = 3000.f,
                 .To = 7000.f,
                 .Q = 0.7f,
                 .Attack = 0.1f,
                 .Release = 0.15f,
                 .Gain = 0.4f,
                 .PanFrom = 0.4f,
                 .PanTo = -0.4f,
                 .Seed = 221});
    // The chime enters at 0.08 s, just before the hiss finishes its 0.1 s attack, so the sweep
    // seems to lead into it.
    L::Fm(b, {.Start = 0.08f,
              .Length = 0.5f,
              .Hz = 1568.f,
              .Ratio = 2.f,
              .Index = 1.f,
              .Decay = 0.4f,
              .Gain = 0.3f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// The sub tone drops from 110 to 38 Hz within GlideTime, 0.5 s, and spends the rest of its 1.3 s
// at the bottom. The noise closes from 2500 to 150 Hz alongside it, and a 0.1 s bright burst marks
// the impact.
SoundBuffer CombineBoom() {
    SoundBuffer b;
    L::Tone(b, {.Length = 1.3f,
                .From = 110.f,
                .To = 38.f,
                .GlideTime = 0.5f,
                .Attack = 0.003f,
                .Decay = 1.1f,
                .Gain = 0.8f});
    L::Noise(b, {.Length = 0.9f,
                 .Filter = F::Lowpass,
                 .From = 2500.f,
                 .To = 150.f,
                 .Q = 0.7f,
                 .Attack = 0.002f,
                 .Decay = 0.7f,
                 .Gain = 0.8f,
                 .Seed = 231});
    L::Crackle(b, 0.05f, 0.6f, 50.f, 1200.f, 0.3f, 0.5f, 232);
    L::Noise(b, {.Length = 0.1f,
                 .Filter = F::Highpass,
                 .From = 2000.f,
                 .To = 2000.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.08f,
                 .Gain = 0.4f,
                 .Seed = 233});
    return SoundEffects::Finish(b, -13.f, &ROOM, 0.8f);
}

// Two resonant bands cross the stereo field in opposite directions, so the sound seems to swirl
// instead of passing by. Their flutter rates, 7 and 11, share no factor, which keeps the swells
// from falling into step within the 1 s length.
SoundBuffer CombineWhoosh() {
    SoundBuffer b;
    L::Noise(b, {.Length = 1.f,
                 .Filter = F::Bandpass,
                 .From = 300.f,
                 .To = 2500.f,
                 .Q = 3.f,
                 .Attack = 0.5f,
                 .Release = 0.4f,
                 .Gain = 0.7f,
                 .PanFrom = -0.8f,
                 .PanTo = 0.8f,
                 .Flutter = 7.f,
                 .FlutterDepth = 0.4f,
                 .Seed = 241});
    L::Noise(b, {.Length = 1.f,
                 .Filter = F::Bandpass,
                 .From = 600.f,
                 .To = 5000.f,
                 .Q = 5.f,
                 .Attack = 0.5f,
                 .Release = 0.4f,
                 .Gain = 0.4f,
                 .PanFrom = 0.8f,
                 .PanTo = -0.8f,
                 .Flutter = 11.f,
                 .FlutterDepth = 0.5f,
                 .Seed = 242});
    return SoundEffects::Finish(b, -15.f, &SMALL_ROOM, 0.2f);
}

// Tone and hiss both rise and swell slowly towards the end. CombineFlyOut uses the same layers
// with the sweeps falling, a 0.05 s attack and the noise pan reversed, so the two read as arrival
// and departure.
SoundBuffer CombineFlyIn() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.5f,
                .From = 600.f,
                .To = 1800.f,
                .Attack = 0.25f,
                .Release = 0.2f,
                .Gain = 0.3f,
                .Vibrato = 0.01f,
                .VibratoRate = 12.f});
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Highpass,
                 .From = 3000.f,
                 .To = 8000.f,
                 .Q = 0.7f,
                 .Attack = 0.3f,
                 .Release = 0.15f,
                 .Gain = 0.3f,
                 .PanFrom = -0.5f,
                 .PanTo = 0.3f,
                 .Seed = 251});
    L::Shards(b, 0.2f, 0.3f, 6, 2500.f, 6000.f, 0.1f, 252);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.3f);
}

SoundBuffer CombineFlyOut() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.5f,
                .From = 1800.f,
                .To = 500.f,
                .Attack = 0.05f,
                .Release = 0.35f,
                .Gain = 0.3f,
                .Vibrato = 0.01f,
                .VibratoRate = 12.f});
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Highpass,
                 .From = 8000.f,
                 .To = 3000.f,
                 .Q = 0.7f,
                 .Attack = 0.05f,
                 .Release = 0.35f,
                 .Gain = 0.3f,
                 .PanFrom = 0.3f,
                 .PanTo = -0.5f,
                 .Seed = 261});
    L::Shards(b, 0.f, 0.2f, 6, 2500.f, 6000.f, 0.1f, 262);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.3f);
}

// Drum, three brass notes and a crash strike together at 0, and the bell follows 0.05 s later so
// that the crash does not cover its attack. The seeds count up from 271 in call order.
SoundBuffer StageStart() {
    SoundBuffer b;
    uint32_t seed = 271;
    Instruments::Taiko(b, 0.f, 1.f, 60.f);
    for (float pitch : {57.f, 64.f, 69.f})
        Instruments::Brass(b, Note{0.f, 0.5f, pitch, 0.8f, 0.f, seed++});
    Instruments::Crash(b, 0.f, 0.6f, seed++);
    Instruments::Bell(b, Note{0.05f, 0.6f, 81.f, 0.5f, 0.2f, seed++}, 2.f, 1.2f);
    return SoundEffects::Finish(b, -13.f, &HALL, 1.f);
}

// Two dull square notes, the second lower and sagging from 175 to 165 Hz, say no.
SoundBuffer ManaDepleted() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.16f,
                .From = 220.f,
                .To = 220.f,
                .Wave = W::Square,
                .Attack = 0.004f,
                .Release = 0.03f,
                .Gain = 0.3f,
                .Tone = 3.f});
    L::Tone(b, {.Start = 0.15f,
                .Length = 0.25f,
                .From = 175.f,
                .To = 165.f,
                .Wave = W::Square,
                .Attack = 0.004f,
                .Release = 0.06f,
                .Gain = 0.3f,
                .Tone = 2.5f});
    // This bass spans both notes: its 0.4 s equals the second note's start plus length, 0.15 +
    // 0.25, and both have a 0.06 s release, so they let go together. It starts an octave below the
    // first note and ends about an octave below the second.
    L::Tone(b, {.Length = 0.4f,
                .From = 110.f,
                .To = 82.f,
                .Attack = 0.004f,
                .Decay = 0.5f,
                .Release = 0.06f,
                .Gain = 0.2f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.1f);
}

// The slap comes first: a noise burst with a 0.0005 s attack, about 24 samples, over a dropping
// thud. The chime and the shards wait until 0.02 s, so they sparkle after the hit without
// softening it.
SoundBuffer SkinCardHit() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.05f,
                 .Filter = F::Bandpass,
                 .From = 2500.f,
                 .To = 2500.f,
                 .Q = 0.8f,
                 .Attack = 0.0005f,
                 .Decay = 0.04f,
                 .Release = 0.005f,
                 .Gain = 0.9f,
                 .Seed = 291});
    L::Tone(b, {.Length = 0.2f, .From = 180.f, .To = 90.f, .Attack = 0.001f, .Decay = 0.15f, .Gain = 0.5f});
    L::Fm(b, {.Start = 0.02f,
              .Length = 0.4f,
              .Hz = 2093.f,
              .Ratio = 2.f,
              .Index = 1.f,
              .Decay = 0.35f,
              .Gain = 0.2f});
    L::Shards(b, 0.02f, 0.2f, 5, 3000.f, 7000.f, 0.08f, 292);
    return SoundEffects::Finish(b, -15.f, &SMALL_ROOM, 0.2f);
}

// Every interface sound, a row per UIClipsEnum value in its order: the clip's
// name, whether it is stereo (else mono) and its recipe.
struct UIClipRecipe {
    // Repeats the row's own index. Row does not read it; it is there so that RowsFollowTheEnum can
    // check the order at compile time.
    UIClipsEnum Clip;
    // Views a string literal, so what UIName hands out stays valid for the whole run.
    std::string_view Name;
    // Describes the clip to be made, not the buffer: Make returns a SoundBuffer with two channels
    // either way.
    bool Stereo;
    // A plain function pointer, which lets the table be constexpr. The recipes have no other
    // declaration, so the table has to stand below them.
    SoundBuffer (*Make)();
};

// To add a sound, write its recipe above and put its row at the position of its enum value; the
// two static_asserts below reject a missing or misplaced row.
constexpr UIClipRecipe UI_CLIPS[] = {
    {UIClipsEnum::Click, "Click", false, Click},
    {UIClipsEnum::ParchmentFly, "ParchmentFly", true, ParchmentFly},
    {UIClipsEnum::ParchmentOpen, "ParchmentOpen", false, ParchmentOpen},
    {UIClipsEnum::ParchmentClose, "ParchmentClose", false, ParchmentClose},
    {UIClipsEnum::Upgrade, "Upgrade", true, Upgrade},
    {UIClipsEnum::StageEndDefeatSting, "StageEndDefeatSting", true, DefeatSting},
    {UIClipsEnum::StageEndVictorySting, "StageEndVictorySting", true, VictorySting},
    {UIClipsEnum::StageEndWhoosh1, "StageEndWhoosh1", true, Whoosh1},
    {UIClipsEnum::StageEndWhoosh2, "StageEndWhoosh2", true, Whoosh2},
    {UIClipsEnum::Click2, "Click2", false, Click2},
    {UIClipsEnum::MagicMissileSelected, "MagicMissileSelected", false, MissileSelected},
    {UIClipsEnum::FireballSelected, "FireballSelected", false, FireballSelected},
    {UIClipsEnum::MagicSpearSelected, "MagicSpearSelected", true, SpearSelected},
    {UIClipsEnum::LightningStormSelected, "LightningStormSelected", false, StormSelected},
    {UIClipsEnum::StageEndDefeatCrystal, "StageEndDefeatCrystal", true, DefeatCrystal},
    {UIClipsEnum::StageEndWingsWoosh, "StageEndWingsWoosh", true, WingsWoosh},
    {UIClipsEnum::WaveStart, "WaveStart", true, WaveStart},
    {UIClipsEnum::Coin, "Coin", false, Coin},
    {UIClipsEnum::Click3, "Click3", false, Click3},
    {UIClipsEnum::WaveIn, "WaveIn", true, WaveIn},
    {UIClipsEnum::WaveOut, "WaveOut", true, WaveOut},
    {UIClipsEnum::WaveNumberShow, "WaveNumberShow", false, WaveNumberShow},
    {UIClipsEnum::WaveTextShow, "WaveTextShow", true, WaveTextShow},
    {UIClipsEnum::CombineBoom, "CombineBoom", false, CombineBoom},
    {UIClipsEnum::CombineWhoosh, "CombineWhoosh", true, CombineWhoosh},
    {UIClipsEnum::CombineFlyIn, "CombineFlyIn", true, CombineFlyIn},
    {UIClipsEnum::CombineFlyOut, "CombineFlyOut", true, CombineFlyOut},
    {UIClipsEnum::StageStart, "StageStart", true, StageStart},
    {UIClipsEnum::ManaDepleted, "ManaDepleted", false, ManaDepleted},
    {UIClipsEnum::SkinCardHit, "SkinCardHit", false, SkinCardHit},
};

// Needed besides the order check, which looks only at the rows that exist: with the last row left
// out, the remaining 29 would still match their indices.
static_assert(std::size(UI_CLIPS) == static_cast<size_t>(UI_CLIP_COUNT), "a row per UIClipsEnum value");

// Compares each row's enum value with its index and stops at the first mismatch. If the rows for
// Click2 (9) and Coin (17) were swapped, index 9 would hold 17 and the build would fail, instead
// of the game playing the wrong sound.
constexpr bool RowsFollowTheEnum() {
    for (size_t i = 0; i < std::size(UI_CLIPS); ++i)
        if (static_cast<size_t>(UI_CLIPS[i].Clip) != i) return false;
    return true;
}
static_assert(RowsFollowTheEnum(), "the rows stand in UIClipsEnum order, each at its value");

// Uses the enum value directly as the index, which is correct only because of the asserts above. A
// value outside the table gives null, and a negative one becomes a huge size_t and is caught by
// the same comparison. Callers must test for null.
const UIClipRecipe* Row(UIClipsEnum clip) {
    auto i = static_cast<size_t>(clip);
    return i < std::size(UI_CLIPS) ? &UI_CLIPS[i] : nullptr;
}

}  // namespace

// An unknown clip gives an empty view, so callers can tell it by empty().
std::string_view SoundEffects::UIName(UIClipsEnum clip) {
    const UIClipRecipe* row = Row(clip);
    return row ? row->Name : std::string_view{};
}

// An unknown clip counts as mono, because the null test comes before the row is read.
bool SoundEffects::UIStereo(UIClipsEnum clip) {
    const UIClipRecipe* row = Row(clip);
    return row && row->Stereo;
}

// Runs the recipe afresh on each call and keeps no result, so a caller that needs the sound
// repeatedly should hold on to it. An unknown clip gives a default-constructed buffer of zero
// seconds.
SoundBuffer SoundEffects::MakeUI(UIClipsEnum clip) {
    const UIClipRecipe* row = Row(clip);
    return row ? row->Make() : SoundBuffer{};
}

}  // namespace velmora
