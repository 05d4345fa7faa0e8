/*
 * Keeps the list of playing voices and turns each span of real time into 48 kHz stereo blocks for
 * the audio device. Update runs once per frame: it takes the time scale, lets the mixer move its
 * fades, then calls Advance, which cuts the time into chunks and passes them through RenderVoice
 * by way of Mix or AdvanceVoices. The template flag of RenderVoice selects real samples or mere
 * bookkeeping, and both must leave a voice at the same position. Voices are appended by StartVoice
 * and marked by ReleaseVoice, but leave the list during rendering, or when StartVoice needs room.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RepeatedSum.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr int GAIN_RAMP_FRAMES = 128;  // ~2.7 ms: long enough to hide steps, short enough to feel instant
constexpr int RELEASE_FRAMES = 240;    // 5 ms fade-out on Stop
// Size of the scratch buffer and the longest block rendered at once, so a long frame becomes
// several blocks and Targets is read again for each.
constexpr int CHUNK_FRAMES = 1024;

// Volumes and pitches come from game code: treat NaN as 0 and keep them in range.
float Sanitize(float value, float low, float high) {
    // Written as a negation so that NaN, which fails every ordered comparison, also returns low;
    // the callers here pass 0.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

// Linear below the knee, then bends smoothly toward +-1 (same slope at the knee).
float SoftLimit(float x) {
    constexpr float KNEE = 0.8f;
    if (!(x == x)) return 0.f;
    float a = std::fabs(x);
    if (a <= KNEE) return x;
    // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95, so loud sums approach 1 instead of
    // being cut off flat.
    float y = KNEE + (1.f - KNEE) * std::tanh((a - KNEE) / (1.f - KNEE));
    return x < 0.f ? -y : y;
}

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(nullptr) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> replacement) {
    SetDevice(std::move(replacement));
    scratch.resize(static_cast<size_t>(CHUNK_FRAMES * OUTPUT_CHANNELS));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> replacement) {
    // A null replacement becomes the null device, so Advance can use device without a check.
    device = replacement ? std::move(replacement) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::Update(const Time& time) {
    // Both the world's loop and a listener may ask for the same frame; a second pass would play
    // time twice. updatedOnce lets the very first call through whatever lastFrame holds.
    if (updatedOnce && time.FrameCount() == lastFrame) return;
    updatedOnce = true;
    lastFrame = time.FrameCount();
    SetTimeScale(time.TimeScale());
    mixer.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    Advance(time.UnscaledDeltaTime());
}

void AudioSystem::Advance(float seconds) {
    // Rejects NaN as well as zero and negative times.
    if (!(seconds > 0.f)) return;
    // The fraction of a frame is carried over: 1/144 s is worth 333.33 frames, so 333 are made now
    // and about 0.33 waits. Dropping it would let sound fall steadily behind the clock.
    pendingFrames += static_cast<double>(seconds) * OUTPUT_RATE;
    auto whole = static_cast<int64_t>(std::floor(pendingFrames));
    pendingFrames -= static_cast<double>(whole);
    const bool listened = device->WantsSamples();
    while (whole > 0) {
        int n = static_cast<int>(std::min<int64_t>(whole, CHUNK_FRAMES));
        if (listened) {
            Mix(scratch.data(), n);
            device->Submit(scratch.data(), n);
        } else {
            // Nobody hears it: every voice moves on exactly as a mix would move it.
            AdvanceVoices(n);
            device->Submit(nullptr, n);
        }
        whole -= n;
    }
}

void AudioSystem::AdvanceVoices(int frames) {
    if (frames <= 0) return;
    for (size_t i = 0; i < voices.size();) {
        // An ended voice is erased in place without advancing i, since the next voice slides into
        // its slot. The order stays oldest first, which StartVoice relies on.
        if (RenderVoice<false>(voices[i], nullptr, frames))
            ++i;
        else
            voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    framesMixed += static_cast<uint64_t>(frames);
}

void AudioSystem::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * OUTPUT_CHANNELS, 0.f);
    for (size_t i = 0; i < voices.size();) {
        if (RenderVoice<true>(voices[i], out, frames))
            ++i;
        else
            voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Limiting comes after all voices are summed, because the curve depends on the total level.
    for (size_t i = 0, n = static_cast<size_t>(frames) * OUTPUT_CHANNELS; i < n; ++i)
        out[i] = SoftLimit(out[i]);
    framesMixed += static_cast<uint64_t>(frames);
}

void AudioSystem::Targets(const Voice& v, const AudioSource& s, float& gain, double& step, bool& loop) const {
    float pitch = Sanitize(s.Pitch, 0.f, 4.f) * (s.FollowTimeScale ? timeScale : 1.f);
    // Clip frames per output frame: a 24 kHz clip at pitch 2 gives 2 * 24000 / 48000 = 1.
    step = static_cast<double>(pitch) * v.clip->SampleRate() / OUTPUT_RATE;
    // One-shots ignore the source's Loop setting, so they end after one pass.
    loop = v.main && s.Loop;
    gain = Sanitize(v.volumeScale, 0.f, 1.f) * Sanitize(s.Volume, 0.f, 1.f) *
           mixer.GroupGain(mixer.GroupIndex(s.OutputGroup));
}

template <bool WithSamples>
bool AudioSystem::RenderVoice(Voice& v, float* out, int frames) {
    float target;
    double step;
    bool loop;
    // releaseFrames is negative in normal play. A releasing voice uses its held values and does
    // not touch the source, so its fade survives the source being disabled or destroyed.
    if (v.releaseFrames >= 0) {
        target = v.heldGain;
        step = v.heldStep;
        loop = v.heldLoop;
    } else {
        AudioSource* s = v.source.Get();
        if (!s || !s->IsActiveAndEnabled()) return false;
        // A paused voice keeps its place in the list, with position, delay and gain untouched.
        if (v.paused) return true;
        Targets(v, *s, target, step, loop);
    }
    if constexpr (WithSamples) {
        // A voice at silence that stays there adds nothing: it only moves on.
        if (target == 0.f && v.gain <= 0.f) return RenderVoice<false>(v, nullptr, frames);
    }
    const AudioClip& clip = *v.clip;
    const int length = clip.Frames();
    [[maybe_unused]] const int channels = clip.Channels();
    [[maybe_unused]] const float* data = WithSamples ? clip.Samples().data() : nullptr;

    int i = 0;
    // Delay counts output frames. With 1500 left and blocks of 1024, the first block is skipped
    // whole and the second starts at frame 476.
    if (v.delayFrames > 0) {
        int64_t skip = std::min<int64_t>(v.delayFrames, frames);
        v.delayFrames -= skip;
        i = static_cast<int>(skip);
        if (i >= frames) return true;
    }

    if (v.gain < 0.f) v.gain = target;  // a new voice starts at its level (clips begin at silence)
    float gain = v.gain;
    // The ramp is shortened to fit what is left of the block, so the target is reached before the
    // block ends.
    int rampLeft = gain == target ? 0 : std::min(GAIN_RAMP_FRAMES, frames - i);
    float gainStep = rampLeft > 0 ? (target - gain) / static_cast<float>(rampLeft) : 0.f;

    for (; i < frames; ++i) {
        if constexpr (WithSamples) {
            // Steady playback short of the clip's last frame: no ramp, no fade,
            // both samples inside the clip. The same sums as the general case
            // below, in a loop without its checks.
            if (rampLeft == 0 && v.releaseFrames < 0 && v.position < length - 1) {
                i = SteadyRun(v, out, i, frames, gain, step, loop);
                if (i < 0) return false;
                if (i >= frames) break;
            }
        } else {
            // Steady playback at the clip's own speed from a whole frame: every
            // sample adds exactly 1, so a run of them is one exact addition.
            if (rampLeft == 0 && v.releaseFrames < 0 && step == 1.0 && v.position == std::floor(v.position)) {
                double left = static_cast<double>(frames - i);
                double toEnd = static_cast<double>(length) - v.position;
                if (left < toEnd) {
                    v.position += left;
                    break;
                }
                if (!loop) return false;
                v.position = std::fmod(v.position + toEnd, static_cast<double>(length));
                i += static_cast<int>(toEnd) - 1;  // the loop steps past the sample that wrapped
                continue;
            }
            // Steady playback at any other speed: the additions in bulk, up to the
            // one that reaches the end (made below, with its wrap or its stop).
            if (rampLeft == 0 && v.releaseFrames < 0) {
                // The bulk call stands for one addition per frame; position + n * step could round
                // differently and drift from the mixed path.
                i += static_cast<int>(
                    AddRepeatedly(v.position, step, frames - i, static_cast<double>(length)));
                if (i >= frames) break;
            }
        }
        if (rampLeft > 0) {
            // The last step assigns the target itself, so rounding cannot leave the gain slightly
            // off and start another ramp in the next block.
            gain = --rampLeft == 0 ? target : gain + gainStep;
        }
        float g = gain;
        if (v.releaseFrames >= 0) {
            if (v.releaseFrames == 0) return false;
            // The factor runs from 240/240 down to 1/240, and the voice is dropped on the
            // following frame.
            g *= static_cast<float>(v.releaseFrames--) / RELEASE_FRAMES;
        }
        if constexpr (WithSamples) {
            auto i0 = static_cast<int>(v.position);
            float frac = static_cast<float>(v.position - i0);
            int i1 = i0 + 1;
            // The last sample blends toward the first one when looping, otherwise toward silence.
            if (i1 >= length) i1 = loop ? 0 : -1;
            float* o = out + static_cast<size_t>(i) * OUTPUT_CHANNELS;
            if (channels == 1) {
                float a = data[i0], b = i1 >= 0 ? data[i1] : 0.f;
                float x = (a + (b - a) * frac) * g;
                o[0] += x;
                o[1] += x;
            } else {
                const float* p0 = data + static_cast<size_t>(i0) * 2;
                float l1 = i1 >= 0 ? data[static_cast<size_t>(i1) * 2] : 0.f;
                float r1 = i1 >= 0 ? data[static_cast<size_t>(i1) * 2 + 1] : 0.f;
                o[0] += (p0[0] + (l1 - p0[0]) * frac) * g;
                o[1] += (p0[1] + (r1 - p0[1]) * frac) * g;
            }
        } else {
            (void)g;
        }
        v.position += step;
        if (v.position >= length) {
            if (!loop) return false;
            // fmod rather than one subtraction, because a large step can pass a very short clip
            // several times: 6.5 in a clip of 3 frames gives 0.5.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
    }
    v.gain = gain;
    return true;
}

// Needs a constant gain and a position before the last frame, so that i0 + 1 stays inside the
// clip. Returns the next output frame to fill, or -1 when the clip has ended; the caller handles
// the last frame, whose neighbour depends on looping.
int AudioSystem::SteadyRun(Voice& v, float* out, int i, int frames, float g, double step, bool loop) {
    const AudioClip& clip = *v.clip;
    const int length = clip.Frames();
    const double lastFrame = static_cast<double>(length - 1);
    const float* data = clip.Samples().data();
    const bool mono = clip.Channels() == 1;
    double position = v.position;
    for (; i < frames && position < lastFrame; ++i) {
        auto i0 = static_cast<int>(position);
        float frac = static_cast<float>(position - i0);
        float* o = out + static_cast<size_t>(i) * OUTPUT_CHANNELS;
        if (mono) {
            float a = data[i0], b = data[i0 + 1];
            float x = (a + (b - a) * frac) * g;
            o[0] += x;
            o[1] += x;
        } else {
            const float* p0 = data + static_cast<size_t>(i0) * 2;
            o[0] += (p0[0] + (p0[2] - p0[0]) * frac) * g;
            o[1] += (p0[1] + (p0[3] - p0[1]) * frac) * g;
        }
        position += step;
        if (position >= length) {  // a step past the end (pitched up)
            if (!loop) return -1;
            position = std::fmod(position, static_cast<double>(length));
        }
    }
    v.position = position;
    return i;
}

uint32_t AudioSystem::StartVoice(const AudioSource& source, AudioClipPtr clip, float volumeScale, bool main,
                                 double startSeconds, double delaySeconds) {
    // Returns 0 for no voice. An empty clip has no valid position and would make the wrap divide
    // by zero.
    if (!clip || clip->Frames() == 0) return 0;
    if (voices.size() >= static_cast<size_t>(MAX_VOICES)) {
        // When full, the oldest one-shot gives way, cut without a fade; the oldest main voice goes
        // if there are no one-shots.
        auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.main; });
        voices.erase(oldest != voices.end() ? oldest : voices.begin());
    }
    Voice v;
    v.id = nextVoiceId++;
    // Skips 0 when the counter wraps, since FindVoice reads 0 as no voice.
    if (nextVoiceId == 0) nextVoiceId = 1;
    v.source = Handle<AudioSource>(&source);
    v.volumeScale = volumeScale;
    v.main = main;
    double start = std::max(0.0, startSeconds) * clip->SampleRate();
    // A start beyond the end is held at the last frame: 5 s into a 2 s clip at 48 kHz gives 95999.
    v.position = std::min(start, static_cast<double>(clip->Frames() - 1));
    v.delayFrames = delaySeconds > 0.0 ? std::llround(delaySeconds * OUTPUT_RATE) : 0;
    v.clip = std::move(clip);
    voices.push_back(std::move(v));
    return voices.back().id;
}

AudioSystem::Voice* AudioSystem::FindVoice(uint32_t id) {
    if (id == 0) return nullptr;
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(uint32_t id) const {
    return const_cast<AudioSystem*>(this)->FindVoice(id);
}

void AudioSystem::ReleaseVoice(uint32_t id) {
    Voice* v = FindVoice(id);
    // A second release is ignored, as it would restart the fade at full level.
    if (!v || v->releaseFrames >= 0) return;
    const AudioSource* s = v->source.Get();
    if (!s || v->delayFrames > 0 || v->paused || v->gain < 0.f) {
        // Marks the voice to be dropped at the next render. Erasing it here would invalidate the
        // loop in ReleaseVoicesOf.
        v->releaseFrames = 0;  // never heard (or frozen): nothing to fade
        v->delayFrames = 0;
        v->paused = false;
        return;
    }
    // Saves the gain, speed and looping of this moment, because rendering no longer asks the
    // source once the release has begun.
    Targets(*v, *s, v->heldGain, v->heldStep, v->heldLoop);
    v->releaseFrames = RELEASE_FRAMES;
}

void AudioSystem::ReleaseVoicesOf(const AudioSource& source) {
    for (auto& v : voices)
        if (v.source.Get() == &source) ReleaseVoice(v.id);
}

void AudioSystem::SetPausedOf(const AudioSource& source, bool paused) {
    for (auto& v : voices)
        if (v.source.Get() == &source && v.releaseFrames < 0) v.paused = paused;
}

bool AudioSystem::HasOneShotsOf(const AudioSource& source) const {
    // Fading one-shots do not count, so a stopped source has none as soon as its voices are
    // released.
    for (auto& v : voices)
        if (!v.main && v.source.Get() == &source && !v.paused && v.releaseFrames < 0) return true;
    return false;
}

}  // namespace engine
