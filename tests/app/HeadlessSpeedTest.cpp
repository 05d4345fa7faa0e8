// A headless run leaves out what nobody sees or hears, and must play exactly the
// same game for it: the same seed gives the same stage lines, the same profile
// and the same clock as a run that mixes every sample.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "core/SkillEnum.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "profile/ProfileKeys.h"

namespace velmora {
namespace {

// A device with speakers as far as the mixer can tell: it takes every sample.
class ListeningDevice final : public engine::AudioDevice {
public:
    std::string_view Name() const override { return "listening"; }
    void Submit(const float* interleaved, int frames) override {
        for (int i = 0; i < frames * 2; ++i)
            if (interleaved[i] != 0.f) ++audible;
        submitted += static_cast<uint64_t>(frames);
    }
    uint64_t submitted = 0;
    uint64_t audible = 0;
};

struct PlayedRun {
    std::string Lines;
    uint64_t Frames = 0;
    uint64_t FramesMixed = 0;
    int Voices = 0;
    int Stage = 0;
    int Gold = 0;
    uint64_t AudibleSamples = 0;  // with the listening device
};

PlayedRun Play(uint64_t seed, int stages, bool listened,
               std::unique_ptr<engine::MemoryStore> store = std::make_unique<engine::MemoryStore>()) {
    PlayedRun run;
    GameApp app(GameAppSettings{.Seed = seed}, std::move(store));
    ListeningDevice* listener = nullptr;
    if (listened) {
        auto device = std::make_unique<ListeningDevice>();
        listener = device.get();
        app.World().GetAudio().SetDevice(std::move(device));
    }
    EXPECT_TRUE(app.Boot());
    Autoplay bot(app, AutoplaySettings{.Stages = stages});
    std::ostringstream out, err;
    EXPECT_EQ(bot.Run(out, err), 0) << err.str();
    run.Lines = out.str();
    run.Frames = app.World().GetTime().FrameCount();
    run.FramesMixed = app.World().GetAudio().FramesMixed();
    run.Voices = app.World().GetAudio().VoiceCount();
    run.Stage = app.Store().GetInt("Stage", 1);
    run.Gold = app.Store().GetInt("Gold", 0);
    if (listener) run.AudibleSamples = listener->audible;
    return run;
}

TEST(HeadlessSpeed, ASilentRunPlaysTheSameGameAsOneThatMixesEverySample) {
    PlayedRun heard = Play(2, 1, true);
    PlayedRun silent = Play(2, 1, false);

    EXPECT_GT(heard.AudibleSamples, 0u) << "the listened run made no sound at all";
    ASSERT_NE(silent.Lines.find("stage 1: "), std::string::npos) << silent.Lines;
    EXPECT_EQ(silent.Lines, heard.Lines);
    EXPECT_EQ(silent.Frames, heard.Frames);
    EXPECT_EQ(silent.FramesMixed, heard.FramesMixed);
    // Voices end on the same sample whether or not they were mixed.
    EXPECT_EQ(silent.Voices, heard.Voices);
    EXPECT_EQ(silent.Stage, heard.Stage);
    EXPECT_EQ(silent.Gold, heard.Gold);
}

// The lines the game printed for these seeds before the headless run was made
// faster; any change to what the game computes shows up here. (Retaken once
// new enemies first stood where their roads begin instead of at the crystal,
// where the missiles used to meet them: the stages last longer.)
TEST(HeadlessSpeed, TheSameSeedsGiveTheSameStagesAsBefore) {
    struct Case {
        uint64_t Seed;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {1,
         {"stage 1: victory kills=27 gold=140 mana=6 seconds=67.5 bought=-",
          "stage 2: victory kills=25 gold=150 mana=6 seconds=46.8 bought=missile:2,missile:3"}},
        {3,
         {"stage 1: victory kills=25 gold=140 mana=6 seconds=60.8 bought=-",
          "stage 2: victory kills=25 gold=150 mana=6 seconds=54.0 bought=missile:2,missile:3"}},
    };
    for (const Case& c : cases) {
        std::string expected;
        for (const std::string& line : c.Lines)
            expected += line + "\n";
        EXPECT_EQ(Play(c.Seed, static_cast<int>(c.Lines.size()), false).Lines, expected) << "seed " << c.Seed;
    }
}

// The benchmark's stage: a player at stage 10 with four spells, a crowd of
// enemies, ragdolls and loot. The lines and frame counts a build of the game
// gave before the headless run was made faster (retaken with the other lines,
// and again once the bot aimed its fireballs and spears where the enemies walk
// to and gave its mana to the one that deals more: its casts, not the game,
// changed the stage's length).
TEST(HeadlessSpeed, TheBenchmarkStagePlaysAsBefore) {
    struct Case {
        uint64_t Seed;
        std::string Line;
        uint64_t Frames;
    };
    const Case cases[] = {
        {10, "stage 10: victory kills=39 gold=270 mana=6 seconds=77.3 bought=-\n", 6622},
        {4, "stage 10: victory kills=41 gold=270 mana=6 seconds=77.8 bought=-\n", 6742},
    };
    for (const Case& c : cases) {
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt(profile_keys::STAGE, 10);
        store->SetInt(profile_keys::GOLD, 0);
        store->SetInt(profile_keys::MANA, 8);
        store->SetInt(profile_keys::MAX_HP_LEVEL, 6);
        store->SetInt(profile_keys::SpellDamage(SkillEnum::MagicMissile), 8);
        store->SetInt(profile_keys::SpellDamage(SkillEnum::FireBall), 4);
        store->SetInt(profile_keys::SpellDamage(SkillEnum::MagicSpear), 2);
        store->SetInt(profile_keys::SpellDamage(SkillEnum::BoltFall), 4);
        PlayedRun run = Play(c.Seed, 1, false, std::move(store));
        EXPECT_EQ(run.Lines, c.Line) << "seed " << c.Seed;
        EXPECT_EQ(run.Frames, c.Frames) << "seed " << c.Seed;
    }
}

}  // namespace
}  // namespace velmora
