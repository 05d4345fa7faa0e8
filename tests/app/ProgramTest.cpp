// The velmora program as a user runs it: the built binary, its output and exit
// code. CTest gives the build directory in VELMORA_BUILD_DIR.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "tests/support/UniqueTempDirectory.h"

namespace velmora {
namespace {

// Runs the built velmora binary through the shell and judges it by its exit code and its printed
// text. RunVelmora joins both output streams into one string, which the tests search for fixed
// phrases or cut up with Lines. The fixture first makes sure that the binary exists and gives each
// test a data directory of its own, passed on by DataDir. The last test needs no binary and calls
// ParseStageRange directly.
struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error, as written
};

std::filesystem::path Binary() {
    const char* dir = std::getenv("VELMORA_BUILD_DIR");
    return std::filesystem::path(dir ? dir : ".") / "velmora";
}

RunResult RunVelmora(const std::string& arguments) {
    RunResult result;
    // The shell splits and expands this line, so callers quote what must stay one argument; 2>&1
    // sends the errors into the same pipe.
    std::string command = Binary().string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    // Read until the end before closing: a program that fills the pipe would otherwise wait, or be
    // cut off while still writing.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose gives a wait status, not the code itself. An end by signal has no code and becomes
    // -1, which equals neither 0 nor 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Empty lines in the middle are kept, but a newline at the very end adds none: the four characters
// a, newline, b, newline give two lines, as start then reaches 4, the size. A last line without a
// newline is taken whole.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test's body, so a missing binary shows up as this
        // message and not as a wrong exit code.
        ASSERT_TRUE(std::filesystem::exists(Binary())) << "no velmora binary at " << Binary();
        temp = std::make_unique<testing::UniqueTempDirectory>("velmora-program-test");
        dataDir = temp->Child("data");
    }
    void TearDown() override { temp.reset(); }
    std::string DataDir() const { return "--data-dir '" + dataDir.string() + "'"; }

    std::unique_ptr<testing::UniqueTempDirectory> temp;
    std::filesystem::path dataDir;
};

TEST_F(ProgramTest, HeadlessLogPrintsTheBootLinesInOrderAndSavesInTheDataDirectory) {
    RunResult run = RunVelmora("--headless --log --frames 100 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> boot = {"Installing bindings",
                                           "Assigning main camera",
                                           "Crystal NOT null!",
                                           "Assigning object pool holder",
                                           "Attempting to show banner",
                                           "Assigning default camera position",
                                           "Assigning default camera rotation",
                                           "Initializing cooldowns",
                                           "Beginning GameController Init",
                                           "Assigning event handlers"};
    // Only whole lines equal to a boot line are kept, in the order printed and with repeats, so
    // equality with boot proves the order and that each came exactly once. Other log lines may
    // stand between them.
    std::vector<std::string> seen;
    for (const std::string& line : Lines(run.output))
        for (const std::string& wanted : boot)
            if (line == wanted) seen.push_back(line);
    EXPECT_EQ(seen, boot) << run.output;
    EXPECT_NE(run.output.find("velmora: ran 100 frames headless."), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "profile.db"));
}

TEST_F(ProgramTest, WithoutLogTheBootIsQuiet) {
    RunResult run = RunVelmora("--headless --frames 5 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Assigning main camera"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, StageTablePrintsOneLinePerStageAndExits) {
    RunResult run = RunVelmora("--stage-table 1-3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 4u) << run.output;  // header and three stages
    // The tab belongs to the check: without it a line for stage 10 would pass as stage 1.
    EXPECT_EQ(lines[1].substr(0, 2), "1\t");
    EXPECT_EQ(lines[3].substr(0, 2), "3\t");
}

TEST_F(ProgramTest, StageTableRefusesABadRangeWithAClearMessage) {
    // Wrong order, no numbers, zero, a missing half, a number too large for an int: each must end
    // with 2 and the same message rather than a table.
    for (const char* bad : {"5-1", "abc", "0-3", "3", "1-", "-4", "1-99999999999", "2-x"}) {
        RunResult run = RunVelmora(std::string("--stage-table '") + bad + "'");
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("--stage-table wants FROM-TO"), std::string::npos)
            << bad << ": " << run.output;
    }
}

TEST_F(ProgramTest, HelpListsTheOptions) {
    RunResult run = RunVelmora("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--seed", "--log", "--stage-table", "--dev", "--input"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(ProgramTest, TheMonkeyRunsHeadlessOnItsDataDirectoryAndAlone) {
    RunResult run = RunVelmora("--headless --monkey 300 --seed 9 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("monkey: 300 frames, seed 9, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": ok"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "profile.db"));

    for (const char* bad :
         {"--monkey 300", "--headless --autoplay --monkey 300", "--headless --dev --monkey 300"}) {
        run = RunVelmora(std::string(bad) + " " + DataDir());
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("--monkey runs headless and alone"), std::string::npos)
            << bad << ": " << run.output;
    }
}

TEST_F(ProgramTest, TheBotAndTheMonkeyPressByTouchOrWithTheMouse) {
    RunResult run = RunVelmora("--headless --monkey 300 --seed 9 --input touch " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The leading space matters: without it 10 gestures would match as well. The comma and space
    // before the 0 do the same in the mouse run.
    EXPECT_NE(run.output.find(" 0 gestures with the mouse, "), std::string::npos) << run.output;
    run = RunVelmora("--headless --monkey 300 --seed 9 --input mouse " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(", 0 by touch;"), std::string::npos) << run.output;

    // In the first, --input has no bot or monkey to steer; in the second, finger is no known mode.
    // Just a nonzero code is asked for, so the message must also name the option.
    for (const char* bad : {"--headless --input touch", "--headless --autoplay --input finger"}) {
        run = RunVelmora(std::string(bad) + " " + DataDir());
        EXPECT_NE(run.exitCode, 0) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("--input"), std::string::npos) << bad << ": " << run.output;
    }
}

TEST(StageRange, AcceptsOnlyOrderedPositiveWholeNumbers) {
    struct Case {
        const char* text;
        bool valid;
        int from, to;
    };
    // The two numbers count only when valid is true. 2147483647 is the largest 32-bit int, and one
    // more must be refused, not wrapped. A leading sign or blank is refused too, though common
    // number parsers accept it.
    const Case cases[] = {{"1-30", true, 1, 30},
                          {"7-7", true, 7, 7},
                          {"30-1", false, 0, 0},
                          {"0-5", false, 0, 0},
                          {"1--5", false, 0, 0},
                          {"+1-5", false, 0, 0},
                          {" 1-5", false, 0, 0},
                          {"1-5 ", false, 0, 0},
                          {"1.5-3", false, 0, 0},
                          {"", false, 0, 0},
                          {"2147483647-2147483647", true, 2147483647, 2147483647},
                          {"1-2147483648", false, 0, 0}};
    for (const Case& c : cases) {
        auto range = ParseStageRange(c.text);
        EXPECT_EQ(range.has_value(), c.valid) << c.text;
        if (range && c.valid) {
            EXPECT_EQ(range->first, c.from) << c.text;
            EXPECT_EQ(range->second, c.to) << c.text;
        }
    }
}

}  // namespace
}  // namespace velmora
