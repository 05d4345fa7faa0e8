// The autoplay bot: the built program playing stages on a fresh profile, the
// bot in-process casting the spells a profile has bought, and giving up on a
// game that stops moving.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "spells/ProjectileScript.h"

namespace velmora {
namespace {

std::filesystem::path Binary() {
    const char* dir = std::getenv("VELMORA_BUILD_DIR");
    return std::filesystem::path(dir ? dir : ".") / "velmora";
}

struct ProgramRun {
    int ExitCode = -1;
    std::string Output;  // standard output only
    std::string Errors;
};

ProgramRun RunVelmora(const std::string& arguments, const std::filesystem::path& errorFile) {
    ProgramRun run;
    std::string command = Binary().string() + " " + arguments + " 2>'" + errorFile.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.Output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile);
    run.Errors.assign(std::istreambuf_iterator<char>(errors), {});
    return run;
}

std::vector<std::string> StageLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("stage ", 0) == 0) lines.push_back(line);
    return lines;
}

class AutoplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Binary())) << "no velmora binary at " << Binary();
        dataDir =
            std::filesystem::temp_directory_path() / ("velmora-autoplay-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
};

TEST_F(AutoplayProgram, WinsTheFirstStageOfAFreshProfileWithItsMissiles) {
    auto began = std::chrono::steady_clock::now();
    ProgramRun run =
        RunVelmora("--headless --autoplay --stages 3 --seed 3 --data-dir '" + dataDir.string() + "'",
                   dataDir.string() + ".err");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove(dataDir.string() + ".err");
    ASSERT_EQ(run.ExitCode, 0) << run.Output << run.Errors;
    RecordProperty("seconds", std::to_string(took));

    std::vector<std::string> lines = StageLines(run.Output);
    ASSERT_EQ(lines.size(), 3u) << run.Output;
    const std::regex format(
        R"(stage (\d+): (victory|defeat) kills=(\d+) gold=(\d+) mana=(\d+) seconds=(\d+\.\d))");
    int expectedStage = 1;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format)) << line;
        EXPECT_EQ(std::stoi(m[1].str()), expectedStage)
            << "a victory advances the stage, a defeat keeps it: " << line;
        EXPECT_GT(std::stoi(m[3].str()), 0) << "the missiles kill: " << line;
        EXPECT_GT(std::stod(m[6].str()), 2.0) << "the waves begin two seconds after ready: " << line;
        if (m[2].str() == "victory") ++expectedStage;
    }
    EXPECT_EQ(lines[0].rfind("stage 1: victory", 0), 0u) << lines[0];

    // The won stages were stored, with the gold and mana.
    engine::SqliteStore store(dataDir);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Stage", 1), expectedStage);
    EXPECT_GT(store.GetInt("Gold", 0), 0);
    EXPECT_TRUE(store.HasKey("Mana"));
}

// A profile that has bought the fireball and the bolt fall: the bot casts both,
// through the HUD's buttons and the play field like a player.
TEST(AutoplayBot, ThrowsFireballsAndCallsTheBoltFallOnceTheyAreBought) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("SpellDamage_1", 1);
    store->SetInt("SpellDamage_3", 1);
    GameApp app(GameAppSettings{.Seed = 4}, std::move(store));
    ASSERT_TRUE(app.Boot());
    std::set<std::string> flown;
    app.World().BeforeFrame.push_back([&flown](engine::World& world) {
        engine::GameObject* pooled = world.Find("PoolObjectsHolder");
        if (!pooled) return;
        for (ProjectileScript* projectile : pooled->GetComponentsInChildren<ProjectileScript>())
            if (projectile->InFlight()) flown.insert(projectile->GetGameObject().Name());
    });
    Autoplay bot(app, AutoplaySettings{.Stages = 1});
    std::ostringstream out, err;
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();
    ASSERT_TRUE(bot.LastResult());
    EXPECT_TRUE(bot.LastResult()->Won) << out.str();
    EXPECT_TRUE(flown.count("Fireball")) << "no fireball was thrown";
    EXPECT_TRUE(flown.count("Bolt")) << "no bolt fell";
}

TEST(AutoplayBot, GivesUpOnAGameThatMakesNoProgress) {
    GameApp app(GameAppSettings{.Seed = 5}, std::make_unique<engine::MemoryStore>());
    ASSERT_TRUE(app.Boot());
    // Far shorter than a stage lasts: the wait for its outcome trips the guard.
    Autoplay bot(app, AutoplaySettings{.Stages = 1, .StuckSeconds = 8.0});
    std::ostringstream out, err;
    EXPECT_EQ(bot.Run(out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("stuck"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the stage's outcome"), std::string::npos) << err.str();
    EXPECT_EQ(bot.StagesPlayed(), 0);
}

}  // namespace
}  // namespace velmora
