// The sounds of the world: spells, impacts, the barrier and the crystal, towers,
// enemies, chests, coins and mana.
#include <cmath>

#include "content/audio/SoundEffects.h"
#include "content/audio/SoundLayers.h"
#include "content/audio/SoundLibrary.h"

namespace velmora {
namespace {

using F = FilterEnum;
using W = WaveEnum;
using L = SoundLayers;

const ReverbSettings SMALL_ROOM{0.3f, 0.5f, 0.1f, 1.f, 1.f, 0.005f};
const ReverbSettings ROOM{0.6f, 0.45f, 0.22f, 1.f, 1.f, 0.01f};
// Shared by the five biggest events: the fireball explosion, the bolt, the shattering crystal, and
// the capture and collapse of a tower. A change here alters all of them at once.
const ReverbSettings OUTDOORS{0.7f, 0.6f, 0.25f, 1.f, 1.f, 0.02f};

// Loops are rendered this much longer, every layer fading in and out over it, so
// that folding cross-fades the end into the start.
constexpr float LOOP_OVERLAP = 0.25f;

// Like the other recipes, this starts from an empty buffer, mixes layers into it and hands it to a
// finishing call. Fields left out of a layer's braces take their defaults, and those present must
// stay in the order the struct declares them, as designated initializers demand.
SoundBuffer MissileLaunch() {
    SoundBuffer b;
    // The glide takes 0.15 s, half the layer, so the pitch climbs quickly to 1500 Hz and the
    // second half only fades there.
    L::Tone(b, {.Length = 0.3f,
                .From = 500.f,
                .To = 1500.f,
                .GlideTime = 0.15f,
                .Wave = W::Triangle,
                .Attack = 0.005f,
                .Decay = 0.25f,
                .Gain = 0.4f,
                .Vibrato = 0.02f,
                .VibratoRate = 30.f});
    // Each seed in these recipes is a fixed number used by one layer only. Give a new layer an
    // unused seed, so that two noises in one sound don't start from the same one.
    L::Noise(b, {.Length = 0.3f,
                 .Filter = F::Bandpass,
                 .From = 1500.f,
                 .To = 4000.f,
                 .Q = 2.f,
                 .Attack = 0.01f,
                 .Decay = 0.25f,
                 .Gain = 0.4f,
                 .Seed = 1001});
    // Starts 20 ms late and so ends at 0.32 s, just after the other two layers, leaving the ring
    // as the last thing heard.
    L::Fm(b, {.Start = 0.02f,
              .Length = 0.3f,
              .Hz = 1760.f,
              .Ratio = 2.5f,
              .Index = 1.f,
              .Decay = 0.2f,
              .Gain = 0.15f});
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.15f);
}

// Partials sit on multiples of 1 / loop length, so they repeat exactly.
float OnLoopGrid(float hz, float loop) {
    // Rounds to a whole number of cycles per loop: 441.7 Hz over 1.2 s is 530.04 cycles, which
    // becomes 530, or 441.67 Hz. The shift is at most half a grid step, here about 0.42 Hz. The
    // loop must be longer than zero, and a pitch under half a step rounds to 0 Hz.
    return std::round(hz * loop) / loop;
}

// A steady hum for as long as the missile flies. Tones are made to repeat exactly by choosing
// their pitches, while the noise, which never repeats, relies on the cross-fade alone.
SoundBuffer MissileFlight() {
    // Each sustained layer lasts 1.45 s, but FinishLoop is given the 1.2 s loop. Both numbers must
    // come from the same constant, or the faded tail would no longer line up with the faded start.
    const float loop = 1.2f, length = loop + LOOP_OVERLAP;
    SoundBuffer b;
    // Pairs of pitch in Hz and gain. The first two lie close together on purpose: on the grid they
    // are 440 and 441.67 Hz, so they beat 1.67 times a second, exactly twice per loop, and the
    // slow throb also survives the seam.
    const float partials[4][2] = {{440.f, 0.3f}, {441.7f, 0.2f}, {880.f, 0.12f}, {1321.7f, 0.06f}};
    // From and To are equal because a pitch that glided would end the loop somewhere other than
    // where it began. The vibrato rate is 5 / loop for the same reason: five full swings, about
    // 4.17 Hz, fit in one pass.
    for (auto& p : partials)
        L::Tone(b, {.Length = length,
                    .From = OnLoopGrid(p[0], loop),
                    .To = OnLoopGrid(p[0], loop),
                    .Attack = LOOP_OVERLAP,
                    .Release = LOOP_OVERLAP,
                    .Gain = p[1],
                    .Vibrato = 0.003f,
                    .VibratoRate = 5.f / loop});
    // The filter stays at 3000 Hz throughout. A sweep would make the tail sound different from the
    // start it is blended into, and the change would be heard on each pass.
    L::Noise(b, {.Length = length,
                 .Filter = F::Bandpass,
                 .From = 3000.f,
                 .To = 3000.f,
                 .Q = 2.f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.15f,
                 .Seed = 1011});
    return SoundEffects::FinishLoop(b, loop, -21.f);
}

SoundBuffer MissileImpact() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.3f,
                 .Filter = F::Bandpass,
                 .From = 3000.f,
                 .To = 1000.f,
                 .Q = 1.f,
                 .Attack = 0.001f,
                 .Decay = 0.2f,
                 .Gain = 0.6f,
                 .Seed = 1021});
    // A Ratio that isn't a whole number, here 2.3, gives partials off the harmonic series, which
    // is heard as glass or metal rather than as a clear note.
    L::Fm(b, {.Length = 0.45f, .Hz = 1245.f, .Ratio = 2.3f, .Index = 2.f, .Decay = 0.35f, .Gain = 0.3f});
    L::Tone(b, {.Length = 0.15f, .From = 300.f, .To = 120.f, .Attack = 0.001f, .Decay = 0.1f, .Gain = 0.3f});
    L::Shards(b, 0.f, 0.2f, 6, 2500.f, 6000.f, 0.1f, 1022);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// The filter opens from 400 to 2000 Hz while most impacts here close theirs, and the 0.08 s attack
// lets the flame swell instead of striking.
SoundBuffer FireballLaunch() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.6f,
                 .Filter = F::Lowpass,
                 .From = 400.f,
                 .To = 2000.f,
                 .Q = 0.8f,
                 .Attack = 0.08f,
                 .Decay = 0.5f,
                 .Gain = 0.8f,
                 .Seed = 1031});
    L::Tone(b, {.Length = 0.3f, .From = 70.f, .To = 140.f, .Attack = 0.01f, .Decay = 0.25f, .Gain = 0.5f});
    L::Crackle(b, 0.05f, 0.5f, 40.f, 2000.f, 0.3f, 0.5f, 1032);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// Built from noise and crackle only, with no pitched layer, so nothing here needs OnLoopGrid.
SoundBuffer FireballFlight() {
    const float loop = 1.5f, length = loop + LOOP_OVERLAP;
    SoundBuffer b;
    // Two noises with different seeds: a broad one below 900 Hz and a narrower one around 300 Hz
    // that gives the roar its body. Both hold their filters still so that the seam stays hidden.
    L::Noise(b, {.Length = length,
                 .Filter = F::Lowpass,
                 .From = 900.f,
                 .To = 900.f,
                 .Q = 0.7f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.7f,
                 .Seed = 1041});
    L::Noise(b, {.Length = length,
                 .Filter = F::Bandpass,
                 .From = 300.f,
                 .To = 300.f,
                 .Q = 1.f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.5f,
                 .Seed = 1042});
    // Runs for the loop, 1.5 s, and not for the 1.75 s the noises get. Crackle is given no attack
    // or release to fade with, so pops laid over the overlap would be added to those at the start
    // instead of being blended with them.
    L::Crackle(b, 0.f, loop, 30.f, 1800.f, 0.25f, 0.f, 1043);
    return SoundEffects::FinishLoop(b, loop, -19.f);
}

// Three time scales on one blast: a 0.15 s crack on top, a 1.6 s body whose filter closes from
// 4000 to 200 Hz, and a low boom underneath.
SoundBuffer FireballExplosion() {
    SoundBuffer b;
    // The pitch falls to 32 Hz within 0.6 s, and the rest of the 1.5 s decays at that depth, so
    // the drop belongs to the hit and not to the tail.
    L::Tone(b, {.Length = 1.5f,
                .From = 90.f,
                .To = 32.f,
                .GlideTime = 0.6f,
                .Attack = 0.002f,
                .Decay = 1.2f,
                .Gain = 0.9f});
    L::Noise(b, {.Length = 1.6f,
                 .Filter = F::Lowpass,
                 .From = 4000.f,
                 .To = 200.f,
                 .Q = 0.7f,
                 .Attack = 0.002f,
                 .Decay = 1.2f,
                 .Gain = 1.f,
                 .PanFrom = -0.2f,
                 .PanTo = 0.2f,
                 .Seed = 1051});
    L::Noise(b, {.Length = 0.15f,
                 .Filter = F::Highpass,
                 .From = 2500.f,
                 .To = 2500.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.1f,
                 .Gain = 0.5f,
                 .Seed = 1052});
    L::Crackle(b, 0.05f, 1.2f, 70.f, 1500.f, 0.4f, 0.8f, 1053);
    return SoundEffects::Finish(b, -12.f, &OUTDOORS, 0.8f);
}

// The noise falls from 5000 to 1500 Hz while it pans from -0.3 to 0.3, which gives the impression
// of something rushing past. The pan is why this launch is listed as stereo, unlike the other two
// spell launches.
SoundBuffer SpearLaunch() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.45f,
                 .Filter = F::Bandpass,
                 .From = 5000.f,
                 .To = 1500.f,
                 .Q = 2.5f,
                 .Attack = 0.01f,
                 .Decay = 0.35f,
                 .Gain = 0.7f,
                 .PanFrom = -0.3f,
                 .PanTo = 0.3f,
                 .Seed = 1061});
    L::Fm(b, {.Length = 0.4f, .Hz = 2349.f, .Ratio = 1.41f, .Index = 1.2f, .Decay = 0.3f, .Gain = 0.2f});
    L::Tone(b, {.Length = 0.2f, .From = 400.f, .To = 200.f, .Attack = 0.002f, .Decay = 0.15f, .Gain = 0.25f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// Three noises share out the spectrum: above 6000 Hz, around 3500 Hz and below 250 Hz. Each has
// its own seed and fades over the overlap at both ends.
SoundBuffer SpearTravel() {
    const float loop = 1.f, length = loop + LOOP_OVERLAP;
    SoundBuffer b;
    L::Noise(b, {.Length = length,
                 .Filter = F::Bandpass,
                 .From = 3500.f,
                 .To = 3500.f,
                 .Q = 2.f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.5f,
                 .Seed = 1071});
    L::Noise(b, {.Length = length,
                 .Filter = F::Highpass,
                 .From = 6000.f,
                 .To = 6000.f,
                 .Q = 0.7f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.25f,
                 .Seed = 1072});
    L::Noise(b, {.Length = length,
                 .Filter = F::Lowpass,
                 .From = 250.f,
                 .To = 250.f,
                 .Q = 0.7f,
                 .Attack = LOOP_OVERLAP,
                 .Release = LOOP_OVERLAP,
                 .Gain = 0.4f,
                 .Seed = 1073});
    // Kept to the 1 s loop rather than the full length, as in FireballFlight.
    L::Crackle(b, 0.f, loop, 50.f, 5000.f, 0.3f, 0.f, 1074);
    // Goes without OnLoopGrid because the loop is exactly 1 s: 2640 Hz and the 6 Hz vibrato
    // already make whole numbers of cycles. With another loop length both would have to be put on
    // the grid, for instance 6 / loop for the rate.
    L::Tone(b, {.Length = length,
                .From = 2640.f,
                .To = 2640.f,
                .Attack = LOOP_OVERLAP,
                .Release = LOOP_OVERLAP,
                .Gain = 0.05f,
                .Vibrato = 0.004f,
                .VibratoRate = 6.f});
    return SoundEffects::FinishLoop(b, loop, -19.f);
}

// The shards carry the sound for half a second. The short highpass noise marks the moment of
// impact, the falling tone adds weight, and the quieter 1200 Hz noise fills the gap between them.
SoundBuffer IceStrike() {
    SoundBuffer b;
    L::Shards(b, 0.f, 0.5f, 25, 2000.f, 8000.f, 0.35f, 1081);
    L::Noise(b, {.Length = 0.25f,
                 .Filter = F::Highpass,
                 .From = 3000.f,
                 .To = 3000.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.2f,
                 .Gain = 0.6f,
                 .Seed = 1082});
    L::Tone(b, {.Length = 0.25f, .From = 160.f, .To = 70.f, .Attack = 0.001f, .Decay = 0.2f, .Gain = 0.5f});
    L::Noise(b, {.Length = 0.6f,
                 .Filter = F::Bandpass,
                 .From = 1200.f,
                 .To = 1200.f,
                 .Q = 0.8f,
                 .Attack = 0.002f,
                 .Decay = 0.4f,
                 .Gain = 0.3f,
                 .Seed = 1083});
    return SoundEffects::Finish(b, -14.f, &ROOM, 0.5f);
}

// Ordered like real lightning: a very sharp crack, a brief tearing noise, then a long rumble.
SoundBuffer BoltStrike() {
    SoundBuffer b;
    // An attack of half a millisecond keeps the edge of the crack. A slower one would soften it
    // into a hiss, since the whole layer lasts only 0.08 s.
    L::Noise(b, {.Length = 0.08f,
                 .Filter = F::Highpass,
                 .From = 1500.f,
                 .To = 1500.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.06f,
                 .Gain = 1.f,
                 .Seed = 1091});
    L::Noise(b, {.Length = 0.2f,
                 .Filter = F::Bandpass,
                 .From = 3000.f,
                 .To = 3000.f,
                 .Q = 1.f,
                 .Attack = 0.001f,
                 .Decay = 0.15f,
                 .Gain = 0.6f,
                 .Seed = 1092});
    // Held back by 20 ms so that the crack is heard first. It lasts until 1.82 s, well beyond
    // every other layer, while its filter closes to 90 Hz and it drifts across the stereo field.
    L::Noise(b, {.Start = 0.02f,
                 .Length = 1.8f,
                 .Filter = F::Lowpass,
                 .From = 600.f,
                 .To = 90.f,
                 .Q = 0.6f,
                 .Attack = 0.02f,
                 .Decay = 1.5f,
                 .Gain = 0.9f,
                 .PanFrom = 0.3f,
                 .PanTo = -0.3f,
                 .Seed = 1093});
    L::Tone(b, {.Length = 1.f, .From = 70.f, .To = 35.f, .Attack = 0.005f, .Decay = 0.8f, .Gain = 0.5f});
    L::Crackle(b, 0.f, 0.3f, 150.f, 4000.f, 0.35f, 0.25f, 1094);
    return SoundEffects::Finish(b, -13.f, &OUTDOORS, 1.f);
}

// Short and finished without reverb, so that bounces following each other quickly don't smear
// together.
SoundBuffer ProjectileBounce() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.12f, .From = 220.f, .To = 110.f, .Attack = 0.001f, .Decay = 0.08f, .Gain = 0.6f});
    // Layers of 0.06 s or less set their own Release, because the fade-out lies inside Length:
    // here 0.01 s out of 0.05 s. Keep it well under Length when shortening such a layer.
    L::Noise(b, {.Length = 0.05f,
                 .Filter = F::Lowpass,
                 .From = 1200.f,
                 .To = 1200.f,
                 .Q = 0.7f,
                 .Attack = 0.0008f,
                 .Decay = 0.04f,
                 .Release = 0.01f,
                 .Gain = 0.4f,
                 .Seed = 1101});
    return SoundEffects::Finish(b, -19.f);
}

// A thud from 110 down to 45 Hz under noise that darkens with it. The crackle waits 20 ms, so that
// debris seems to follow the blow.
SoundBuffer GroundImpact() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.35f, .From = 110.f, .To = 45.f, .Attack = 0.001f, .Decay = 0.3f, .Gain = 0.8f});
    L::Noise(b, {.Length = 0.3f,
                 .Filter = F::Lowpass,
                 .From = 1500.f,
                 .To = 300.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 0.25f,
                 .Gain = 0.7f,
                 .Seed = 1111});
    L::Crackle(b, 0.02f, 0.25f, 40.f, 1500.f, 0.25f, 0.25f, 1112);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.15f);
}

// An energy field rather than a solid thing: a buzzing FM tone, a resonant noise sweep and a
// shaking saw wave, all falling or fading together.
SoundBuffer BarrierHit() {
    SoundBuffer b;
    // IndexDecay is 0.1 s against a Decay of 0.4 s, so the modulation dies well before the
    // loudness does. The hit starts harsh and ends as a plainer tone.
    L::Fm(b, {.Length = 0.5f,
              .Hz = 220.f,
              .Ratio = 1.5f,
              .Index = 4.f,
              .IndexDecay = 0.1f,
              .Decay = 0.4f,
              .Gain = 0.5f});
    L::Noise(b, {.Length = 0.3f,
                 .Filter = F::Bandpass,
                 .From = 1800.f,
                 .To = 600.f,
                 .Q = 3.f,
                 .Attack = 0.001f,
                 .Decay = 0.25f,
                 .Gain = 0.4f,
                 .Seed = 1121});
    // A vibrato of 40 swings a second is too fast to follow as a wobble and is heard as roughness,
    // about 16 swings in this 0.4 s layer.
    L::Tone(b, {.Length = 0.4f,
                .From = 440.f,
                .To = 330.f,
                .Wave = W::Saw,
                .Attack = 0.002f,
                .Decay = 0.3f,
                .Gain = 0.2f,
                .Vibrato = 0.03f,
                .VibratoRate = 40.f,
                .Tone = 3.f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// Two bell tones a fifth apart, 1046.5 and 1568 Hz, with a tick and a low knock at the front. Both
// use the Ratio 2.76, which keeps them sounding like one object. The upper one is quieter, decays
// a little sooner and sits off-centre.
SoundBuffer CrystalHit() {
    SoundBuffer b;
    L::Fm(b, {.Length = 1.f, .Hz = 1046.5f, .Ratio = 2.76f, .Index = 1.5f, .Decay = 0.8f, .Gain = 0.35f});
    L::Fm(b, {.Length = 1.f,
              .Hz = 1568.f,
              .Ratio = 2.76f,
              .Index = 1.2f,
              .Decay = 0.7f,
              .Gain = 0.25f,
              .Pan = 0.3f});
    L::Noise(b, {.Length = 0.05f,
                 .Filter = F::Highpass,
                 .From = 4000.f,
                 .To = 4000.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.04f,
                 .Release = 0.01f,
                 .Gain = 0.3f,
                 .Seed = 1131});
    L::Tone(b, {.Length = 0.15f, .From = 200.f, .To = 100.f, .Attack = 0.001f, .Decay = 0.1f, .Gain = 0.3f});
    return SoundEffects::Finish(b, -15.f, &ROOM, 0.6f);
}

SoundBuffer CrystalShatter() {
    SoundBuffer b;
    // Asks for 70 shards over 1.5 s, against 25 over half a second in IceStrike, so the breaking
    // goes on long after the first blow.
    L::Shards(b, 0.f, 1.5f, 70, 1500.f, 9000.f, 0.35f, 1141);
    L::Noise(b, {.Length = 1.2f,
                 .Filter = F::Highpass,
                 .From = 2500.f,
                 .To = 5000.f,
                 .Q = 0.7f,
                 .Attack = 0.001f,
                 .Decay = 1.f,
                 .Gain = 0.6f,
                 .PanFrom = -0.3f,
                 .PanTo = 0.3f,
                 .Seed = 1142});
    L::Tone(b, {.Length = 1.2f, .From = 100.f, .To = 40.f, .Attack = 0.002f, .Decay = 1.f, .Gain = 0.6f});
    L::Noise(b, {.Length = 0.8f,
                 .Filter = F::Lowpass,
                 .From = 1000.f,
                 .To = 200.f,
                 .Q = 0.7f,
                 .Attack = 0.002f,
                 .Decay = 0.6f,
                 .Gain = 0.5f,
                 .Seed = 1143});
    // The longest layer at 2.2 s, so the bell is what remains once the shards and the noise have
    // gone.
    L::Fm(b, {.Length = 2.2f, .Hz = 523.3f, .Ratio = 2.76f, .Index = 3.f, .Decay = 2.f, .Gain = 0.25f});
    return SoundEffects::Finish(b, -12.f, &OUTDOORS, 1.2f);
}

// A slow rise that resolves into a chime. The swell peaks at 1.2 s, the shards come at 1.4 s and
// the bell at 1.5 s, so the later start times depend on the attack chosen for the first three
// layers.
SoundBuffer TowerCapture() {
    SoundBuffer b;
    // An attack of 1.2 s and a release of 0.6 s leave 0.2 s at full level in a 2 s layer. If
    // Length is cut, the two must shrink as well so that they still fit.
    L::Tone(b, {.Length = 2.f,
                .From = 110.f,
                .To = 220.f,
                .Wave = W::Saw,
                .Attack = 1.2f,
                .Release = 0.6f,
                .Gain = 0.3f,
                .Vibrato = 0.01f,
                .Tone = 4.f});
    // Begins a fifth above the voice before it, 165 against 110 Hz, and also rises one octave, so
    // the interval is a fifth again at the end, 330 against 220 Hz.
    L::Tone(b, {.Length = 2.f,
                .From = 165.f,
                .To = 330.f,
                .Wave = W::Saw,
                .Attack = 1.2f,
                .Release = 0.6f,
                .Gain = 0.2f,
                .Pan = 0.3f,
                .Vibrato = 0.01f,
                .Tone = 4.f});
    L::Noise(b, {.Length = 2.f,
                 .Filter = F::Bandpass,
                 .From = 400.f,
                 .To = 3000.f,
                 .Q = 2.f,
                 .Attack = 1.2f,
                 .Release = 0.6f,
                 .Gain = 0.3f,
                 .PanFrom = -0.4f,
                 .PanTo = 0.4f,
                 .Seed = 1151});
    L::Shards(b, 1.4f, 0.6f, 12, 2000.f, 6000.f, 0.12f, 1152);
    // Sounds at 880 Hz, two octaves above the 220 Hz where the first voice arrives, so it is in
    // tune with the chord. It rings until 2.7 s, past the end of the swell at 2 s.
    L::Fm(b, {.Start = 1.5f,
              .Length = 1.2f,
              .Hz = 880.f,
              .Ratio = 2.f,
              .Index = 1.2f,
              .Decay = 1.f,
              .Gain = 0.2f});
    return SoundEffects::Finish(b, -15.f, &OUTDOORS, 0.8f);
}

// A square wave falling from 900 to 300 Hz makes the shot, and a short low thump gives it recoil.
// Everything is over within 0.35 s, before the reverb.
SoundBuffer TowerFire() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.3f,
                .From = 900.f,
                .To = 300.f,
                .Wave = W::Square,
                .Attack = 0.002f,
                .Decay = 0.25f,
                .Gain = 0.35f,
                .Tone = 3.f});
    L::Noise(b, {.Length = 0.35f,
                 .Filter = F::Bandpass,
                 .From = 2000.f,
                 .To = 500.f,
                 .Q = 1.5f,
                 .Attack = 0.002f,
                 .Decay = 0.3f,
                 .Gain = 0.5f,
                 .Seed = 1161});
    L::Tone(b, {.Length = 0.2f, .From = 150.f, .To = 80.f, .Attack = 0.001f, .Decay = 0.15f, .Gain = 0.4f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// One long rumble with separate events laid over it, so that the fall seems to happen in stages.
SoundBuffer TowerCollapse() {
    SoundBuffer b;
    L::Noise(b, {.Length = 2.5f,
                 .Filter = F::Lowpass,
                 .From = 800.f,
                 .To = 150.f,
                 .Q = 0.7f,
                 .Attack = 0.05f,
                 .Decay = 2.2f,
                 .Gain = 0.9f,
                 .PanFrom = -0.2f,
                 .PanTo = 0.2f,
                 .Seed = 1171});
    L::Tone(b, {.Length = 2.f,
                .From = 55.f,
                .To = 35.f,
                .Attack = 0.05f,
                .Decay = 1.8f,
                .Gain = 0.5f,
                .Vibrato = 0.05f,
                .VibratoRate = 7.f});
    // Two crackles with different densities and pitches: a low one from the start and a sparser,
    // brighter one from 0.3 s, like heavy blocks followed by small stones.
    L::Crackle(b, 0.f, 2.2f, 60.f, 1200.f, 0.5f, 2.f, 1172);
    L::Crackle(b, 0.3f, 1.8f, 30.f, 3500.f, 0.3f, 1.5f, 1173);
    // Three heavy blocks landing. The gaps are uneven, 0.5 and then 0.6 s, to avoid a regular
    // beat, and the last thud ends at 1.8 s, inside the 2.5 s rumble.
    for (float at : {0.4f, 0.9f, 1.5f})
        L::Tone(b, {.Start = at,
                    .Length = 0.3f,
                    .From = 120.f,
                    .To = 60.f,
                    .Attack = 0.002f,
                    .Decay = 0.25f,
                    .Gain = 0.45f});
    return SoundEffects::Finish(b, -13.f, &OUTDOORS, 0.8f);
}

// The saw wave drops one octave, from 180 to 90 Hz, with a 9 Hz wobble that makes it resemble a
// voice giving out, while the noise over it darkens.
SoundBuffer EnemyDeath() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.4f,
                 .Filter = F::Bandpass,
                 .From = 1500.f,
                 .To = 400.f,
                 .Q = 0.8f,
                 .Attack = 0.005f,
                 .Decay = 0.35f,
                 .Gain = 0.6f,
                 .Seed = 1181});
    L::Tone(b, {.Length = 0.45f,
                .From = 180.f,
                .To = 90.f,
                .Wave = W::Saw,
                .Attack = 0.02f,
                .Decay = 0.4f,
                .Gain = 0.35f,
                .Vibrato = 0.03f,
                .VibratoRate = 9.f,
                .Tone = 2.5f});
    return SoundEffects::Finish(b, -17.f, &SMALL_ROOM, 0.2f);
}

// A fall through the air, not a hit: 0.2 s in, 0.1 s held and 0.2 s out, with the pitch sinking
// throughout. The blow itself is left to ChestLand, so this one has no sharp attack.
SoundBuffer ChestDrop() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Bandpass,
                 .From = 2500.f,
                 .To = 700.f,
                 .Q = 2.f,
                 .Attack = 0.2f,
                 .Release = 0.2f,
                 .Gain = 0.6f,
                 .Seed = 1191});
    L::Tone(b, {.Length = 0.5f, .From = 1200.f, .To = 500.f, .Attack = 0.2f, .Release = 0.2f, .Gain = 0.08f});
    return SoundEffects::Finish(b, -17.f);
}

// Wood and metal together: a low knock and a dull noise for the box, then a little crackle and a
// quiet inharmonic ring for its fittings.
SoundBuffer ChestLand() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.3f, .From = 140.f, .To = 80.f, .Attack = 0.001f, .Decay = 0.25f, .Gain = 0.7f});
    L::Noise(b, {.Length = 0.15f,
                 .Filter = F::Bandpass,
                 .From = 600.f,
                 .To = 600.f,
                 .Q = 1.2f,
                 .Attack = 0.001f,
                 .Decay = 0.1f,
                 .Gain = 0.6f,
                 .Seed = 1201});
    L::Crackle(b, 0.02f, 0.2f, 60.f, 2500.f, 0.25f, 0.2f, 1202);
    L::Fm(b, {.Start = 0.01f,
              .Length = 0.3f,
              .Hz = 730.f,
              .Ratio = 1.41f,
              .Index = 1.5f,
              .Decay = 0.25f,
              .Gain = 0.12f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.15f);
}

// Tells a small story in time: the latch clicks for 20 ms, the lid creaks from 0.02 to 0.47 s, and
// the chime begins at 0.35 s while the lid is still moving.
SoundBuffer ChestOpen() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.02f,
                 .Filter = F::Highpass,
                 .From = 3000.f,
                 .To = 3000.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.015f,
                 .Release = 0.004f,
                 .Gain = 0.5f,
                 .Seed = 1211});
    // Starts exactly where the click ends. The creak comes from the 23 Hz vibrato on a saw wave,
    // about ten swings in 0.45 s, so lowering that rate would turn it into a plain wobble.
    L::Tone(b, {.Start = 0.02f,
                .Length = 0.45f,
                .From = 300.f,
                .To = 420.f,
                .Wave = W::Saw,
                .Attack = 0.05f,
                .Release = 0.1f,
                .Gain = 0.22f,
                .Vibrato = 0.08f,
                .VibratoRate = 23.f,
                .Tone = 2.f});
    // A rising G major chord: G, B, D and the G an octave above the first.
    const float notes[4] = {784.f, 987.8f, 1174.7f, 1568.f};
    // The notes start 0.06 s apart, at 0.35, 0.41, 0.47 and 0.53 s, and spread over the pan at
    // -0.3, -0.1, 0.1 and 0.3. Each lasts 0.9 s, so they overlap into a chord that ends at 1.43 s.
    // The count of 4 must match the array.
    for (int k = 0; k < 4; ++k)
        L::Fm(b, {.Start = 0.35f + 0.06f * k,
                  .Length = 0.9f,
                  .Hz = notes[k],
                  .Ratio = 2.f,
                  .Index = 1.2f,
                  .IndexDecay = 0.3f,
                  .Decay = 0.8f,
                  .Gain = 0.3f,
                  .Pan = -0.3f + 0.2f * k});
    // Begins with the first note at 0.35 s. If the chime is moved, this start has to move with it.
    L::Noise(b, {.Start = 0.35f,
                 .Length = 0.8f,
                 .Filter = F::Highpass,
                 .From = 7000.f,
                 .To = 7000.f,
                 .Q = 0.7f,
                 .Attack = 0.05f,
                 .Decay = 0.6f,
                 .Gain = 0.1f,
                 .PanFrom = -0.5f,
                 .PanTo = 0.5f,
                 .Seed = 1212});
    return SoundEffects::Finish(b, -14.f, &ROOM, 0.6f);
}

// Noise and tone both rise, the reverse of ChestDrop, so the chest seems to lift away and thin out
// rather than fall.
SoundBuffer ChestDisappear() {
    SoundBuffer b;
    L::Noise(b, {.Length = 0.5f,
                 .Filter = F::Bandpass,
                 .From = 800.f,
                 .To = 3000.f,
                 .Q = 1.f,
                 .Attack = 0.01f,
                 .Decay = 0.4f,
                 .Gain = 0.6f,
                 .PanFrom = 0.2f,
                 .PanTo = -0.2f,
                 .Seed = 1221});
    L::Shards(b, 0.05f, 0.4f, 8, 2500.f, 6000.f, 0.12f, 1222);
    L::Tone(b, {.Length = 0.4f, .From = 500.f, .To = 1500.f, .Attack = 0.01f, .Decay = 0.3f, .Gain = 0.12f});
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// Kept brief and without reverb, as are ProjectileBounce, ChestDrop and CoinBounce, since many
// coins can be thrown close together.
SoundBuffer CoinLaunch() {
    SoundBuffer b;
    L::Tone(b,
            {.Length = 0.12f, .From = 700.f, .To = 1400.f, .Attack = 0.002f, .Decay = 0.1f, .Gain = 0.25f});
    L::Noise(b, {.Length = 0.1f,
                 .Filter = F::Highpass,
                 .From = 4000.f,
                 .To = 4000.f,
                 .Q = 0.7f,
                 .Attack = 0.002f,
                 .Decay = 0.08f,
                 .Gain = 0.2f,
                 .Seed = 1231});
    return SoundEffects::Finish(b, -20.f);
}

// A tiny metallic ping. IndexDecay of 0.05 s takes the clang away early and leaves a purer tone
// for the rest of its 0.15 s.
SoundBuffer CoinBounce() {
    SoundBuffer b;
    L::Fm(b, {.Length = 0.15f,
              .Hz = 2200.f,
              .Ratio = 1.41f,
              .Index = 1.2f,
              .IndexDecay = 0.05f,
              .Decay = 0.12f,
              .Gain = 0.4f});
    L::Noise(b, {.Length = 0.01f,
                 .Filter = F::Highpass,
                 .From = 5000.f,
                 .To = 5000.f,
                 .Q = 0.7f,
                 .Attack = 0.0005f,
                 .Decay = 0.008f,
                 .Release = 0.002f,
                 .Gain = 0.2f,
                 .Seed = 1241});
    return SoundEffects::Finish(b, -20.f);
}

// Two quick notes a fourth apart, 1568 and then 2093 Hz. The first is cut off short and only the
// second is left to decay.
SoundBuffer CoinPickup() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.06f,
                .From = 1568.f,
                .To = 1568.f,
                .Wave = W::Square,
                .Attack = 0.001f,
                .Release = 0.008f,
                .Gain = 0.3f,
                .Tone = 4.f});
    // Starts 5 ms before the first note ends at 0.06 s, during that note's 8 ms release, so no
    // silent gap is heard between them.
    L::Tone(b, {.Start = 0.055f,
                .Length = 0.25f,
                .From = 2093.f,
                .To = 2093.f,
                .Wave = W::Square,
                .Attack = 0.001f,
                .Decay = 0.2f,
                .Gain = 0.3f,
                .Tone = 4.f});
    return SoundEffects::Finish(b, -18.f, &SMALL_ROOM, 0.1f);
}

// Two wobbling voices gliding upwards for a liquid sound. The second enters at 0.05 s and lasts
// 0.2 s, so both stop together at 0.25 s. They move closer as they climb, from a ratio of 1.67 to
// one of 1.33.
SoundBuffer ManaBallLaunch() {
    SoundBuffer b;
    L::Tone(b, {.Length = 0.25f,
                .From = 300.f,
                .To = 900.f,
                .Attack = 0.005f,
                .Decay = 0.2f,
                .Gain = 0.4f,
                .Vibrato = 0.05f,
                .VibratoRate = 25.f});
    L::Tone(b, {.Start = 0.05f,
                .Length = 0.2f,
                .From = 500.f,
                .To = 1200.f,
                .Attack = 0.005f,
                .Decay = 0.15f,
                .Gain = 0.25f,
                .Vibrato = 0.05f,
                .VibratoRate = 25.f});
    return SoundEffects::Finish(b, -18.f, &SMALL_ROOM, 0.1f);
}

// The FM tone uses a whole-number Ratio of 2, so it rings as a clear harmonic note, unlike the
// clanging ratios used for impacts. The triangle wave climbs one octave beneath it.
SoundBuffer ManaPickup() {
    SoundBuffer b;
    L::Fm(b, {.Length = 0.4f, .Hz = 880.f, .Ratio = 2.f, .Index = 1.f, .Decay = 0.35f, .Gain = 0.3f});
    L::Tone(b, {.Length = 0.3f,
                .From = 660.f,
                .To = 1320.f,
                .Wave = W::Triangle,
                .Attack = 0.005f,
                .Decay = 0.25f,
                .Gain = 0.3f});
    L::Shards(b, 0.05f, 0.3f, 5, 3000.f, 7000.f, 0.08f, 1251);
    return SoundEffects::Finish(b, -16.f, &SMALL_ROOM, 0.2f);
}

// Ties what callers may know about a sound to the function that renders it. The flags aren't
// passed to Make, so a row has to agree with its recipe by hand: looping rows use recipes that end
// in FinishLoop, and a recipe that sets a pan belongs in a stereo row.
struct WorldRecipe {
    WorldSoundInfo Info;
    // A plain function pointer without arguments, which lets the table be constexpr and ready
    // before any code runs. A recipe therefore can't take a parameter; a variant needs its own
    // function and row.
    SoundBuffer (*Make)();
};

// A row per world sound: its name (SoundLibrary's constant), whether it loops,
// whether it is stereo, and its recipe.
constexpr WorldRecipe WORLD_RECIPES[] = {
    {{SoundLibrary::MAGIC_MISSILE_LAUNCH, false, false}, MissileLaunch},
    {{SoundLibrary::MAGIC_MISSILE_FLIGHT, true, true}, MissileFlight},
    {{SoundLibrary::MAGIC_MISSILE_IMPACT, false, false}, MissileImpact},
    {{SoundLibrary::FIREBALL_LAUNCH, false, false}, FireballLaunch},
    {{SoundLibrary::FIREBALL_FLIGHT, true, true}, FireballFlight},
    {{SoundLibrary::FIREBALL_EXPLOSION, false, true}, FireballExplosion},
    {{SoundLibrary::SPEAR_LAUNCH, false, true}, SpearLaunch},
    {{SoundLibrary::SPEAR_TRAVEL, true, true}, SpearTravel},
    {{SoundLibrary::ICE_STRIKE, false, true}, IceStrike},
    {{SoundLibrary::BOLT_STRIKE, false, true}, BoltStrike},
    {{SoundLibrary::PROJECTILE_BOUNCE, false, false}, ProjectileBounce},
    {{SoundLibrary::GROUND_IMPACT, false, false}, GroundImpact},
    {{SoundLibrary::BARRIER_HIT, false, false}, BarrierHit},
    {{SoundLibrary::CRYSTAL_HIT, false, true}, CrystalHit},
    {{SoundLibrary::CRYSTAL_SHATTER, false, true}, CrystalShatter},
    {{SoundLibrary::TOWER_CAPTURE, false, true}, TowerCapture},
    {{SoundLibrary::TOWER_FIRE, false, false}, TowerFire},
    {{SoundLibrary::TOWER_COLLAPSE, false, true}, TowerCollapse},
    {{SoundLibrary::ENEMY_DEATH, false, false}, EnemyDeath},
    {{SoundLibrary::CHEST_DROP, false, false}, ChestDrop},
    {{SoundLibrary::CHEST_LAND, false, false}, ChestLand},
    {{SoundLibrary::CHEST_OPEN, false, true}, ChestOpen},
    {{SoundLibrary::CHEST_DISAPPEAR, false, true}, ChestDisappear},
    {{SoundLibrary::COIN_LAUNCH, false, false}, CoinLaunch},
    {{SoundLibrary::COIN_BOUNCE, false, false}, CoinBounce},
    {{SoundLibrary::COIN_PICKUP, false, false}, CoinPickup},
    {{SoundLibrary::MANA_BALL_LAUNCH, false, false}, ManaBallLaunch},
    {{SoundLibrary::MANA_PICKUP, false, false}, ManaPickup},
};

}  // namespace

// Lists the sounds without rendering any. The infos come in table order, and adding a row to the
// table is enough to make a sound appear both here and in MakeWorld.
const std::vector<WorldSoundInfo>& SoundEffects::WorldSounds() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language guarantees that this happens once even if several threads make the
    // first call together.
    static const std::vector<WorldSoundInfo> infos = [] {
        std::vector<WorldSoundInfo> out;
        for (const WorldRecipe& r : WORLD_RECIPES)
            out.push_back(r.Info);
        return out;
    }();
    return infos;
}

// Renders the sound anew on each call and stores nothing, so callers that need it repeatedly
// should keep the result.
SoundBuffer SoundEffects::MakeWorld(std::string_view name) {
    // Walks the table and compares names by their characters. Should two rows share a name, the
    // first one wins and the second can't be reached.
    for (const WorldRecipe& r : WORLD_RECIPES)
        if (r.Info.Name == name) return r.Make();
    // An unknown name isn't reported as an error: the caller gets a default buffer with no layers
    // in it and has to check for that itself.
    return SoundBuffer{};
}

}  // namespace velmora
