// Synthesis is arithmetic in tight loops: optimised even in debug builds, or the
// debug and sanitizer test runs would spend most of their time making sounds.
#pragma GCC optimize("O2")

#include "content/audio/Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/audio/Dsp.h"

namespace velmora {
namespace {

using namespace dsp;

// Per-sample factor of an exponential decay reaching -60 dB after `t60` seconds.
float DecayFactor(float t60) {
    // 6.9078 is ln 1000, so multiplying by this factor t60 * 48000 times gives 0.001, which is -60
    // dB. A `t60` of zero or less returns 1: no decay at all, not an instant stop.
    return t60 > 0.f ? std::exp(-6.9078f / (t60 * SAMPLE_RATE)) : 1.f;
}

// Rounds to the nearest frame, so 0.5 s is frame 24000. Times before zero can give a negative
// frame, which the instruments test for before they form pointers into the buffer.
int ToFrame(float seconds) {
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// Smooth cubic 0 -> 1 (cheaper than a cosine inside per-sample loops).
float Cubic(float t) {
    // The clamps let callers pass times outside the fade: the vibrato in Flute and Brass starts
    // with negative values and gets 0 until its delay is over.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return t * t * (3.f - 2.f * t);
}

// Attack-hold-release shape: `attack` in, held until `hold`, out over `release`.
struct Ahr {
    float attack, hold, release;
    // Worked out once, so that the per-sample call multiplies instead of dividing. Both read the
    // fields above and must stay declared after them. A zero attack gives 0 here, and the call
    // then skips the ramp because no t from 0 up lies below it.
    float inverseAttack = attack > 0.f ? 1.f / attack : 0.f;
    float inverseRelease = release > 0.f ? 1.f / release : 0.f;
    float operator()(float t) const {
        // The ramps multiply, so a release that begins inside the attack causes no jump. With
        // {0.05, 0.02, 0.14} at t = 0.03, the attack gives Cubic(0.6) = 0.648 and the release
        // about 0.985, together 0.64.
        float a = t < attack ? Cubic(t * inverseAttack) : 1.f;
        float r = t > hold ? Cubic(1.f - (t - hold) * inverseRelease) : 1.f;
        return a * r;
    }
    float Total() const { return hold + release; }
};

// Reads an envelope every 32 samples and interpolates in between: smooth enough
// for any shape here, and far cheaper than evaluating it per sample.
class EnvelopeSteps {
public:
    // Keeps a reference, so the Ahr must outlive this object; the instruments declare both as
    // locals, the Ahr first. Next counts frames itself and has to be called once per frame.
    explicit EnvelopeSteps(const Ahr& env) : env(env) {}
    float Next() {
        // At frames 0, 32, 64 and so on the level is read afresh, which also drops the rounding
        // error gathered by adding `step`. The line then aims at the level 32 frames ahead. An
        // attack of 0.002 s is 96 frames, so it becomes three straight pieces.
        if (left == 0) {
            value = env(static_cast<float>(index) * INV_SAMPLE_RATE);
            float target = env(static_cast<float>(index + STEP) * INV_SAMPLE_RATE);
            step = (target - value) * (1.f / STEP);
            left = STEP;
        }
        ++index;
        --left;
        float v = value;
        value += step;
        return v;
    }

private:
    static constexpr int STEP = 32;
    const Ahr& env;
    float value = 0.f, step = 0.f;
    int left = 0, index = 0;
};

}  // namespace

// A plucked string after Karplus and Strong: a delay line about one period long is filled with
// noise and read in a circle, and what is read goes back in through a two-point average, a loss
// and an all-pass. The average weakens high partials faster than low ones, so the tone starts
// bright and mellows.
void Instruments::Harp(SoundBuffer& out, const Note& note, float brightness) {
    const float f = MidiHz(note.Pitch);
    const float period = SAMPLE_RATE / f;
    // The whole loop must delay by one period: n samples in the line, half a sample in the average
    // and d in the all-pass. Note 69 has a period of 48000 / 440 = 109.09, so n = 108 and d =
    // 0.59. Without the fraction, high notes would be audibly out of tune.
    int n = static_cast<int>(period - 0.5f);
    float d = period - 0.5f - static_cast<float>(n);
    // A remainder of 0.1 borrows a sample and becomes 1.1, which keeps d within [0.2, 1.2). As d
    // nears 0, c nears 1 and the filter's pole reaches the unit circle.
    if (d < 0.2f) {  // keep the tuning all-pass away from its unstable edge
        --n;
        d += 1.f;
    }
    const float c = (1.f - d) / (1.f + d);
    std::vector<float> line(static_cast<size_t>(std::max(n, 2)));
    Noise rng(note.Seed * 2654435761u + 17u);
    OnePole tone(700.f + 7000.f * brightness * (0.5f + 0.5f * note.Velocity));
    float mean = 0.f;
    for (float& s : line) {
        s = tone.Lowpass(rng.White());
        mean += s;
    }
    // A constant offset passes the average unchanged and would linger under the note until the
    // loss wore it down, so it is taken out before the loop starts.
    mean /= static_cast<float>(line.size());
    for (float& s : line)
        s -= mean;

    // Lower strings ring longer: 3.2 s at 262 Hz, about 2.6 s at 440 Hz, held between 0.9 and 5 s.
    const float t60 = std::clamp(3.2f * std::pow(262.f / f, 0.4f), 0.9f, 5.f);
    // The loop goes round f times a second, so t60 * f passes together must lose 60 dB. At 262 Hz
    // that is 838 passes at a factor of about 0.992.
    const float loss = std::pow(10.f, -3.f / (t60 * f));
    const float total = std::min(t60, note.Length + 1.8f);
    const Ahr env{0.002f, total - 0.12f, 0.12f};
    const float gain = 1.6f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(total);
    if (start < 0) return;  // notes never start before the buffer
    // The room must exist before the loop, which checks no bounds. The channel pointers are taken
    // afterwards, because growing may move the samples.
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    size_t index = 0;
    float previous = 0.f, apIn = 0.f, apOut = 0.f;
    EnvelopeSteps steps(env);
    for (int i = 0; i < frames; ++i) {
        // Read before overwriting: the sample leaving the line is heard, and its filtered version
        // takes the slot to come back one trip later.
        float y = line[index];
        float averaged = 0.5f * (y + previous) * loss;
        previous = y;
        float ap = c * averaged + apIn - c * apOut;
        apIn = averaged;
        apOut = ap;
        line[index] = ap;
        if (++index >= line.size()) index = 0;
        float e = steps.Next();
        // Added to what the buffer holds, so overlapping notes mix.
        L[i] += y * e * gl;
        R[i] += y * e * gr;
    }
}

// Two readers run through one table, slightly detuned and panned to either side, under a slow
// swell. The release comes after the note's length, so a 0.8 s note fills 2.2 s of the buffer.
void Instruments::Pad(SoundBuffer& out, const Note& note, float brightness) {
    const float f = MidiHz(note.Pitch);
    // Capping the attack at half the length lets a short note reach full level before its release:
    // 0.8 s rises over 0.4 s.
    const Ahr env{std::min(0.7f, note.Length * 0.5f), note.Length, 1.4f};
    // One wavetable cycle an octave down: its first harmonic is the sub, the even
    // ones a low-passed saw at the note. The timbre does not move, so a table read
    // replaces two oscillators and a filter per sample.
    constexpr int TABLE = 2048;
    std::vector<float> table(TABLE + 1);
    const float cutoff = std::clamp(f * (1.5f + 4.f * brightness), 250.f, 5000.f);
    for (int i = 0; i < TABLE; ++i)
        table[static_cast<size_t>(i)] = 0.35f * Sine(static_cast<float>(i) / TABLE);
    // Harmonic k of the note takes 2k cycles of the table. Its saw weight 1/k is divided by 1 + r
    // * r, so it is halved at the cutoff and falls faster above. The frequency limit of 21600 Hz
    // keeps harmonics from folding back as false tones: a 2000 Hz note stops at k = 10.
    for (int k = 1; k <= 12 && k * f < 0.45f * SAMPLE_RATE; ++k) {
        float r = static_cast<float>(k) * f / cutoff;
        float a = 1.f / (static_cast<float>(k) * (1.f + r * r));
        for (int i = 0; i < TABLE; ++i)
            table[static_cast<size_t>(i)] -= a * Sine(static_cast<float>(2 * k * i) / TABLE);
    }
    // `read` interpolates towards entry i + 1, which for a phase just below 1 is this one. Phases
    // must stay in [0, 1), hence the wraps in the loop.
    table[TABLE] = table[0];
    const float* t = table.data();
    auto read = [t](float phase) {
        float x = phase * TABLE;
        auto i = static_cast<int>(x);
        return t[i] + (t[i + 1] - t[i]) * (x - static_cast<float>(i));
    };
    Noise rng(note.Seed + 99u);
    // Separate starting phases keep the two voices from lining up at the onset; the seed makes
    // them repeatable.
    float p1 = rng.Uniform(), p2 = rng.Uniform();
    // The 0.5 is there because the table's cycle is an octave down. The voices lie 0.34% to either
    // side of the pitch, so at 440 Hz they beat about three times a second.
    const float dt1 = 0.5f * f * 0.9966f * INV_SAMPLE_RATE, dt2 = 0.5f * f * 1.0034f * INV_SAMPLE_RATE;
    const float gain = 0.22f * note.Velocity;
    const float spread = 0.5f;
    const float l1 = SoundBuffer::PanLeft(note.Pan - spread) * gain,
                r1 = SoundBuffer::PanRight(note.Pan - spread) * gain;
    const float l2 = SoundBuffer::PanLeft(note.Pan + spread) * gain,
                r2 = SoundBuffer::PanRight(note.Pan + spread) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(env.Total());
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    EnvelopeSteps steps(env);
    for (int i = 0; i < frames; ++i) {
        float e = steps.Next();
        float a = read(p1) * e, b = read(p2) * e;
        p1 += dt1;
        p2 += dt2;
        if (p1 >= 1.f) p1 -= 1.f;
        if (p2 >= 1.f) p2 -= 1.f;
        L[i] += a * l1 + b * l2;
        R[i] += a * r1 + b * r2;
    }
}

// A fixed tone read from a table, with a vibrato that comes in late, plus noise band-passed an
// octave above the note. The noise shares the tone's envelope, so both fade together.
void Instruments::Flute(SoundBuffer& out, const Note& note) {
    // The tone's harmonics never change: one shared table cycle.
    static const std::vector<float> TONE = [] {
        // The extra entry repeats the first point, so that interpolation from the last step has a
        // neighbour. The table is built on the first call and then just read.
        std::vector<float> t(1025);
        for (int i = 0; i <= 1024; ++i) {
            float p = static_cast<float>(i) / 1024.f;
            t[static_cast<size_t>(i)] = Sine(p) + 0.22f * Sine(2.f * p) + 0.07f * Sine(3.f * p);
        }
        return t;
    }();
    const float f = MidiHz(note.Pitch);
    const Ahr env{0.07f, note.Length, 0.18f};
    Noise rng(note.Seed + 7u);
    Svf breath(f * 2.f, 1.5f);
    const float gain = 0.5f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(env.Total());
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    EnvelopeSteps steps(env);
    const float* tone = TONE.data();
    float phase = 0.f, vib = 0.f, depth = 0.f, chiff = 3.f;
    const float chiffStep = 2.f / (0.08f * SAMPLE_RATE);
    for (int i = 0; i < frames; ++i) {
        // The depth moves slowly, so it is refreshed every 64 frames. It is zero for the first
        // 0.25 s and full at 0.65 s, when the pitch swings by 0.45%, about 2 Hz either way at 440
        // Hz.
        if ((i & 63) == 0) depth = 0.0045f * Cubic((static_cast<float>(i) * INV_SAMPLE_RATE - 0.25f) * 2.5f);
        float hz = f * (1.f + depth * Sine(vib));
        vib += 5.1f * INV_SAMPLE_RATE;
        // `phase` indexes the table directly and has to be wrapped; `vib` may keep growing because
        // Sine wraps its argument.
        phase += hz * INV_SAMPLE_RATE;
        if (phase >= 1.f) phase -= 1.f;
        float e = steps.Next();
        float x = phase * 1024.f;
        auto k = static_cast<int>(x);
        float body = tone[k] + (tone[k + 1] - tone[k]) * (x - static_cast<float>(k));
        float noise = 0.125f * chiff * breath.Bandpass(rng.White());
        // The breath starts at three times its steady level and sinks to it in 0.08 s, or 3840
        // frames, which gives the note a soft consonant.
        if (chiff > 1.f) chiff -= chiffStep;
        float y = (body + noise) * e;
        L[i] += y * gl;
        R[i] += y * gr;
    }
}

// Sine and triangle carry the weight, and a saw behind a closing low-pass adds the edge. `bite`
// sets how far that filter opens at the onset.
void Instruments::Bass(SoundBuffer& out, const Note& note, float bite) {
    const float f = MidiHz(note.Pitch);
    const Ahr env{0.004f, note.Length, 0.08f};
    Svf filter(f * 4.f, 0.9f);
    const float gain = 0.55f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(env.Total());
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    const float dt = f * INV_SAMPLE_RATE;
    float phase = 0.f, body = 1.f;
    const float bodyDecay = DecayFactor(1.2f), biteDecay = DecayFactor(0.25f);
    float biteAmount = bite;
    EnvelopeSteps steps(env);
    for (int i = 0; i < frames; ++i) {
        // The cutoff slides from f * (1.5 + 14 * bite) down towards 1.5 * f; a bite of 0.5 starts
        // it at 8.5 times the pitch. Set calls tan, so it runs every 32 frames. Frame 0 is one of
        // them, so the constructor's cutoff is replaced before the first sample.
        if ((i & 31) == 0) filter.Set(f * (1.5f + 14.f * biteAmount), 0.9f);
        float saw = filter.Lowpass(Saw(phase, dt));
        // Triangle starts at -1, not 0, so it is the envelope's rise from zero that prevents a
        // click.
        float x = 0.8f * Sine(phase) + 0.35f * Triangle(phase) + 0.45f * saw;
        phase += dt;
        if (phase >= 1.f) phase -= 1.f;
        // The decay of `body` can take away 30% at most, so a held note settles at 0.7 of its
        // level instead of dying out.
        float e = steps.Next() * (0.7f + 0.3f * body);
        body *= bodyDecay;
        biteAmount *= biteDecay;
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

void Instruments::Staccato(SoundBuffer& out, const Note& note) {
    const float f = MidiHz(note.Pitch);
    const Ahr env{0.006f, note.Length, 0.06f};
    Svf filter(f * 6.f, 0.8f);
    const float gain = 0.35f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(env.Total());
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    const float dt1 = f * 0.997f * INV_SAMPLE_RATE, dt2 = f * 1.003f * INV_SAMPLE_RATE;
    // Starting the second saw 0.37 of a cycle along keeps the jumps of the two waves apart at the
    // onset, where they would otherwise add up.
    float p1 = 0.f, p2 = 0.37f, amp = 1.f, open = 1.f;
    const float ampDecay = DecayFactor(0.9f), openDecay = DecayFactor(0.35f);
    EnvelopeSteps steps(env);
    for (int i = 0; i < frames; ++i) {
        if ((i & 31) == 0) filter.Set(f * (1.8f + 7.f * open), 0.8f);
        float x = filter.Lowpass(0.5f * (Saw(p1, dt1) + Saw(p2, dt2)));
        p1 += dt1;
        p2 += dt2;
        if (p1 >= 1.f) p1 -= 1.f;
        if (p2 >= 1.f) p2 -= 1.f;
        float e = steps.Next() * amp;
        amp *= ampDecay;
        open *= openDecay;
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

// Two saws through a low-pass that follows the envelope, then a soft clip. The pitch slides up
// into the note, and a light vibrato joins later on held notes.
void Instruments::Brass(SoundBuffer& out, const Note& note) {
    const float f = MidiHz(note.Pitch);
    const Ahr env{0.05f, note.Length, 0.14f};
    Svf filter(f * 2.f, 0.7f);
    const float gain = 0.4f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(env.Total());
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    float p1 = 0.f, p2 = 0.5f, vib = 0.f;
    EnvelopeSteps steps(env);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) * INV_SAMPLE_RATE;
        // Read before the filter is set, since the level drives the cutoff. At 220 Hz and velocity
        // 1 it moves from 464 Hz in silence to 1564 Hz at full level, so louder notes are also
        // brighter.
        float e = steps.Next();
        // The note starts 1.8% flat and is in tune after 0.07 s: 440 Hz begins at about 432 Hz.
        float scoop = 1.f - 0.018f * (1.f - Cubic(t / 0.07f));
        float vibrato = 1.f + 0.003f * Cubic((t - 0.3f) / 0.4f) * Sine(vib);
        vib += 5.4f * INV_SAMPLE_RATE;
        float hz = f * scoop * vibrato;
        float dt = hz * INV_SAMPLE_RATE;
        if ((i & 15) == 0) filter.Set(200.f + f * (1.2f + 5.f * e * note.Velocity), 0.7f);
        // The step passed to Saw must match the one that advances the phase, or the smoothing of
        // the wave's jump would have the wrong width.
        float x = filter.Lowpass(0.6f * Saw(p1, dt) + 0.4f * Saw(p2, dt * 1.002f));
        p1 += dt;
        p2 += dt * 1.002f;
        if (p1 >= 1.f) p1 -= 1.f;
        if (p2 >= 1.f) p2 -= 1.f;
        // Clipped before the envelope, so the distortion stays the same as the note fades.
        // Clipping afterwards would make quiet parts cleaner than loud ones.
        x = SoftClip(1.6f * x);
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

// Frequency modulation: one sine shifts the phase of another. `ratio` sets the modulator's pitch
// relative to the note, and so where the overtones fall, while `index` sets how strong they are at
// the strike.
void Instruments::Bell(SoundBuffer& out, const Note& note, float ratio, float index) {
    const float f = MidiHz(note.Pitch);
    const float t60 = std::clamp(2.8f * std::pow(523.f / f, 0.5f), 0.6f, 4.f);
    const float total = std::min(t60, note.Length + t60);
    const Ahr env{0.002f, total - 0.1f, 0.1f};
    const float gain = 0.35f * note.Velocity;
    const float gl = SoundBuffer::PanLeft(note.Pan) * gain, gr = SoundBuffer::PanRight(note.Pan) * gain;
    const int start = ToFrame(note.Start), frames = ToFrame(total);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    float pc = 0.f, pm = 0.f, amp = 1.f, mod = index;
    // The modulation dies in 0.3 of the ringing time, so the overtones go first and a nearly pure
    // sine rings on.
    const float ampDecay = DecayFactor(t60), modDecay = DecayFactor(t60 * 0.3f);
    const float dc = f * INV_SAMPLE_RATE, dm = f * ratio * INV_SAMPLE_RATE;
    for (int i = 0; i < frames; ++i) {
        // The index is in radians but Sine takes cycles, hence the division by two pi. The 0.05
        // leaves a trace of overtone once `mod` has decayed.
        float x = Sine(pc + (0.05f + mod) * Sine(pm) * (1.f / TWO_PI));
        pc += dc;
        pm += dm;
        if (pc >= 1.f) pc -= 1.f;
        if (pm >= 1.f) pm -= 1.f;
        float e = env(static_cast<float>(i) * INV_SAMPLE_RATE) * amp;
        amp *= ampDecay;
        mod *= modDecay;
        L[i] += x * e * gl;
        R[i] += x * e * gr;
    }
}

// A sine falling quickly from 166 Hz to 46 Hz, with a burst of low-passed noise for the strike.
// The noise seed is fixed, so kicks of equal velocity are identical.
void Instruments::Kick(SoundBuffer& out, float at, float velocity) {
    const int start = ToFrame(at), frames = ToFrame(0.5f);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    Noise rng(4242u);
    OnePole click(3000.f);
    float phase = 0.f, amp = 1.f, clickAmp = 0.5f, sweep = 1.f;
    const float ampDecay = DecayFactor(0.5f), clickDecay = DecayFactor(0.012f),
                sweepDecay = DecayFactor(0.16f);
    const Ahr env{0.001f, 0.44f, 0.06f};
    for (int i = 0; i < frames; ++i) {
        float hz = 46.f + 120.f * sweep;
        sweep *= sweepDecay;
        // Left unwrapped because Sine accepts any phase; over half a second it reaches about 26
        // cycles, too few to cost precision.
        phase += hz * INV_SAMPLE_RATE;
        float x = Sine(phase) * amp + click.Lowpass(rng.White()) * clickAmp;
        amp *= ampDecay;
        clickAmp *= clickDecay;
        // Velocity is applied after the clip, so it changes the loudness but not the tone.
        x = SoftClip(1.4f * x) * velocity * env(static_cast<float>(i) * INV_SAMPLE_RATE) * 0.8f;
        L[i] += x;
        R[i] += x;
    }
}

// Two fixed tones under filtered noise. The noise takes 0.24 s to lose 60 dB and the tones 0.13 s,
// so the rattle outlasts the drum.
void Instruments::Snare(SoundBuffer& out, float at, float velocity, uint32_t seed) {
    const int start = ToFrame(at), frames = ToFrame(0.32f);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    // Multiplying by a large odd number sends neighbouring seeds far apart, so successive hits do
    // not begin with similar noise.
    Noise rng(seed * 747796405u + 1u);
    Svf high(1800.f, 0.7f), snap(5200.f, 1.2f);
    float p1 = 0.f, p2 = 0.f, tone = 1.f, noise = 1.f;
    const float toneDecay = DecayFactor(0.13f), noiseDecay = DecayFactor(0.24f);
    const Ahr env{0.0015f, 0.28f, 0.04f};
    for (int i = 0; i < frames; ++i) {
        float w = rng.White();
        float x = (0.5f * Sine(p1) + 0.3f * Sine(p2)) * tone +
                  (0.6f * high.Highpass(w) + 0.5f * snap.Bandpass(w)) * noise;
        p1 += 185.f * INV_SAMPLE_RATE;
        p2 += 330.f * INV_SAMPLE_RATE;
        tone *= toneDecay;
        noise *= noiseDecay;
        x *= velocity * env(static_cast<float>(i) * INV_SAMPLE_RATE) * 0.6f;
        L[i] += x * 0.95f;
        R[i] += x;
    }
}

// High-passed noise with a band of sheen on top; `open` changes just the length and the decay, not
// the colour.
void Instruments::HiHat(SoundBuffer& out, float at, float velocity, bool open, uint32_t seed, float pan) {
    const float length = open ? 0.5f : 0.09f;
    const int start = ToFrame(at), frames = ToFrame(length);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    Noise rng(seed * 2891336453u + 3u);
    Svf high(7500.f, 0.8f), sheen(10500.f, 1.5f);
    float amp = 1.f;
    const float decay = DecayFactor(open ? 0.45f : 0.06f);
    // The hold is derived from the length so that the fade ends on the last frame. A closed hat
    // has lost 60 dB by 0.06 s, before its fade begins at 0.07 s.
    const Ahr env{0.001f, length - 0.02f, 0.02f};
    const float gl = SoundBuffer::PanLeft(pan), gr = SoundBuffer::PanRight(pan);
    for (int i = 0; i < frames; ++i) {
        float w = rng.White();
        float x = (0.7f * high.Highpass(w) + 0.4f * sheen.Bandpass(w)) * amp;
        amp *= decay;
        x *= velocity * env(static_cast<float>(i) * INV_SAMPLE_RATE) * 0.3f;
        L[i] += x * gl;
        R[i] += x * gr;
    }
}

// A sine that starts at 1.5 times `hz` and drops to it, so 100 Hz begins at 150 Hz, with a short
// noise thump in front.
void Instruments::Tom(SoundBuffer& out, float at, float velocity, float hz, float pan) {
    const int start = ToFrame(at), frames = ToFrame(0.55f);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    // Seeding from the pitch gives toms of different pitch different thumps and repeats the same
    // one for equal pitch. `hz` must not be negative, since converting a negative value to
    // unsigned is undefined.
    Noise rng(static_cast<uint32_t>(hz * 13.f) + 5u);
    OnePole thump(900.f);
    float phase = 0.f, amp = 1.f, sweep = 1.f, noise = 0.4f;
    const float ampDecay = DecayFactor(0.5f), sweepDecay = DecayFactor(0.2f), noiseDecay = DecayFactor(0.03f);
    const Ahr env{0.001f, 0.5f, 0.05f};
    const float gl = SoundBuffer::PanLeft(pan), gr = SoundBuffer::PanRight(pan);
    for (int i = 0; i < frames; ++i) {
        phase += hz * (1.f + 0.5f * sweep) * INV_SAMPLE_RATE;
        sweep *= sweepDecay;
        float x = Sine(phase) * amp + thump.Lowpass(rng.White()) * noise;
        amp *= ampDecay;
        noise *= noiseDecay;
        x = SoftClip(1.2f * x) * velocity * env(static_cast<float>(i) * INV_SAMPLE_RATE) * 0.7f;
        L[i] += x * gl;
        R[i] += x * gr;
    }
}

// Noise alone, through a high-pass and a band-pass per channel, decaying over about two seconds.
void Instruments::Crash(SoundBuffer& out, float at, float velocity, uint32_t seed) {
    const int start = ToFrame(at), frames = ToFrame(2.2f);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    // The channels draw on separate noise sources, which makes the crash wide; a shared source
    // would place it in the middle. The slightly different band centres, 7000 and 7300 Hz, add to
    // that.
    Noise left(seed * 1664525u + 11u), right(seed * 22695477u + 13u);
    Svf hl(4200.f, 0.7f), hr(4200.f, 0.7f), bl(7000.f, 0.9f), br(7300.f, 0.9f);
    float amp = 1.f;
    const float decay = DecayFactor(2.f);
    const Ahr env{0.003f, 2.1f, 0.1f};
    for (int i = 0; i < frames; ++i) {
        float e = env(static_cast<float>(i) * INV_SAMPLE_RATE) * amp * velocity * 0.22f;
        amp *= decay;
        float a = left.White(), b = right.White();
        L[i] += (hl.Highpass(a) + 0.6f * bl.Bandpass(a)) * e;
        R[i] += (hr.Highpass(b) + 0.6f * br.Bandpass(b)) * e;
    }
}

// Two partials, the upper at 1.58 times the lower, which is not a harmonic and so sounds like a
// skin rather than a string. Both start at 1.8 times their pitch and drop together: 60 Hz begins
// at 108 Hz.
void Instruments::Taiko(SoundBuffer& out, float at, float velocity, float hz) {
    const int start = ToFrame(at), frames = ToFrame(1.1f);
    if (start < 0) return;  // notes never start before the buffer
    out.Ensure(start + frames);
    float* L = out.left.data() + start;
    float* R = out.right.data() + start;
    Noise rng(static_cast<uint32_t>(hz * 31.f) + 9u);
    OnePole skin(700.f);
    float p1 = 0.f, p2 = 0.f, amp = 1.f, sweep = 1.f, noise = 0.8f;
    const float ampDecay = DecayFactor(0.9f), sweepDecay = DecayFactor(0.12f),
                noiseDecay = DecayFactor(0.07f);
    const Ahr env{0.0015f, 1.f, 0.1f};
    for (int i = 0; i < frames; ++i) {
        float k = 1.f + 0.8f * sweep;
        sweep *= sweepDecay;
        p1 += hz * k * INV_SAMPLE_RATE;
        p2 += hz * 1.58f * k * INV_SAMPLE_RATE;
        // The upper partial is multiplied by `amp` twice, so it fades in half the time, 0.45 s
        // against 0.9 s for 60 dB, and leaves the low tone to ring alone.
        float x = (Sine(p1) + 0.3f * Sine(p2) * amp) * amp + skin.Lowpass(rng.White()) * noise;
        amp *= ampDecay;
        noise *= noiseDecay;
        x = SoftClip(1.3f * x) * velocity * env(static_cast<float>(i) * INV_SAMPLE_RATE) * 0.8f;
        L[i] += x;
        R[i] += x;
    }
}

}  // namespace velmora
