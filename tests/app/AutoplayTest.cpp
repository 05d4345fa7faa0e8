// The autoplay bot: the built program playing stages on a fresh profile, and
// the bot in-process giving up on a game that stops moving.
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
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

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
        if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "no velmora binary at " << Binary();
        dataDir =
            std::filesystem::temp_directory_path() / ("velmora-autoplay-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
};

TEST_F(AutoplayProgram, PlaysTwoStagesOnAFreshProfileAndLosesBothWithoutSpells) {
    auto began = std::chrono::steady_clock::now();
    ProgramRun run =
        RunVelmora("--headless --autoplay --stages 2 --seed 3 --data-dir '" + dataDir.string() + "'",
                   dataDir.string() + ".err");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove(dataDir.string() + ".err");
    ASSERT_EQ(run.ExitCode, 0) << run.Output << run.Errors;
    RecordProperty("seconds", std::to_string(took));

    std::vector<std::string> lines = StageLines(run.Output);
    ASSERT_EQ(lines.size(), 2u) << run.Output;
    const std::regex format(R"(stage 1: defeat kills=(\d+) gold=(\d+) mana=(\d+) seconds=(\d+\.\d))");
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format)) << line;
        EXPECT_GT(std::stod(m[4].str()), 2.0) << "the waves begin two seconds after ready: " << line;
    }

    // The lost stages left the stage where it was and saved the gold and mana.
    engine::SqliteStore store(dataDir);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Stage", 1), 1);
    EXPECT_TRUE(store.HasKey("Gold"));
    EXPECT_TRUE(store.HasKey("Mana"));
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
