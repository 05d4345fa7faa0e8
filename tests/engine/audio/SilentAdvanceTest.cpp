// With the null device the mixer makes no samples, only keeps time: every
// source must stand exactly where a mixed run leaves it, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Takes every sample, as speakers would.
class Speakers final : public AudioDevice {
public:
    std::string_view Name() const override { return "speakers"; }
    void Submit(const float* interleaved, int) override { EXPECT_NE(interleaved, nullptr); }
};

struct Playback {
    const char* Name;
    int Frames;  // clip length
    float Pitch;
    bool Loop;
    float StartSeconds;  // play position set before Play
    float DelaySeconds;  // PlayDelayed
    int StopAtStep;      // Stop() before this step (-1: never)
    int VolumeAtStep;    // Volume changes before this step (a gain ramp), -1: never
    bool OneShotToo;     // a one-shot of the same clip beside the main clip
};

struct Listener {
    World world;
    AudioSource* source;
    explicit Listener(const Playback& s, AudioClipPtr clip, bool speakers) {
        if (speakers) world.GetAudio().SetDevice(std::make_unique<Speakers>());
        source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
        source->Clip = std::move(clip);
        source->Pitch = s.Pitch;
        source->Loop = s.Loop;
        if (s.StartSeconds > 0.f) source->SetTimePosition(s.StartSeconds);
        if (s.DelaySeconds > 0.f)
            source->PlayDelayed(s.DelaySeconds);
        else
            source->Play();
        if (s.OneShotToo) source->PlayOneShot(source->Clip, 0.5f);
    }
};

TEST(SilentAdvance, EverySourceStandsWhereAMixedRunLeavesIt) {
    const Playback setups[] = {
        {"whole-speed loop", 1000, 1.f, true, 0.f, 0.f, -1, -1, false},
        {"whole-speed clip ending mid-frame", 3001, 1.f, false, 0.f, 0.f, -1, -1, true},
        {"whole-speed loop from a fraction of a frame", 1500, 1.f, true, 0.0100104f, 0.f, -1, -1, false},
        {"fast loop", 997, 1.37f, true, 0.f, 0.f, -1, -1, true},
        {"slow clip", 2500, 0.73f, false, 0.f, 0.f, -1, -1, false},
        {"loop stopped while playing", 1200, 1.f, true, 0.f, 0.f, 5, -1, false},
        {"delayed loop", 900, 1.f, true, 0.f, 0.013f, -1, -1, false},
        {"loop whose volume changes", 1100, 1.f, true, 0.f, 0.f, -1, 3, true},
        {"long slow clip across a power of two", 2100000, 0.91f, false, 43.6f, 0.f, -1, -1, false},
        {"long fast loop over its end", 2100000, 1.93f, true, 43.72f, 0.f, -1, -1, true},
    };
    // Frames of uneven lengths, as a real clock gives them.
    const float steps[] = {1.f / 60.f, 0.0171f, 1.f / 30.f, 0.0004f, 0.021f, 1.f / 60.f, 0.05f, 0.0333f};
    for (const Playback& s : setups) {
        AudioClipPtr clip =
            std::make_shared<AudioClip>("clip", 1, std::vector<float>(static_cast<size_t>(s.Frames), 0.25f));
        Listener silent(s, clip, false);
        Listener heard(s, clip, true);
        for (int step = 0; step < 40; ++step) {
            for (Listener* run : {&silent, &heard}) {
                if (step == s.StopAtStep) run->source->Stop();
                if (step == s.VolumeAtStep) run->source->Volume = 0.4f;
                run->world.GetAudio().Advance(steps[step % std::size(steps)]);
            }
            SCOPED_TRACE(std::string(s.Name) + ", step " + std::to_string(step));
            ASSERT_EQ(silent.source->IsPlaying(), heard.source->IsPlaying());
            ASSERT_EQ(silent.source->TimePosition(), heard.source->TimePosition());
            ASSERT_EQ(silent.world.GetAudio().VoiceCount(), heard.world.GetAudio().VoiceCount());
            ASSERT_EQ(silent.world.GetAudio().FramesMixed(), heard.world.GetAudio().FramesMixed());
        }
        // The clips are short against 40 frames (or start near their end): each
        // case saw its end or its wraps.
        if (!s.Loop || s.StopAtStep >= 0) {
            EXPECT_FALSE(heard.source->IsPlaying()) << s.Name;
        }
    }
}

}  // namespace
