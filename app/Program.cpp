/*
 * Reads the command line and hands control to one mode of the program: sound export, the stage
 * table, a run over several seeds, the tour, the monkey, the headless game or the window. The
 * modes are tried in a fixed order and the first that matches returns, so checks on option pairs
 * stand before the modes they guard. In the window, GameStart drives the run and calls back into
 * WindowHost for the store, the backend, the speakers and the frame loop. Option mixes refused
 * here return 2; work that fails returns 1.
 */
#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/Autoplay.h"
#include "app/BalanceReport.h"
#include "app/GameApp.h"
#include "app/GameStart.h"
#include "app/Monkey.h"
#include "app/SeedRunner.h"
#include "app/Tour.h"
#include "content/audio/SoundLibrary.h"
#include "enemies/StageTable.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SqliteStore.h"
#include "engine/util/Log.h"

namespace velmora {

namespace {

// One whole positive number that fills `text` exactly and fits an int.
std::optional<int> ParseStage(std::string_view text) {
    // from_chars skips no blanks and takes no plus sign, and it stops at the first character that
    // is no digit. "12x" therefore ends early and fails the end test, an empty text or a number
    // too big for int sets the error, and "0" or "-3" parse but fall to the lower bound.
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// The desktop's side of the start: the save file in the data directory, the
// SDL window, its platform and speakers, and a loop that runs until the window closes.
class WindowHost final : public StartHost {
public:
    explicit WindowHost(std::filesystem::path directory) : directory(std::move(directory)) {}

    std::unique_ptr<engine::KeyValueStore> OpenStore() override {
        return std::make_unique<engine::SqliteStore>(directory);
    }
    // A failed open fills `error` and returns null; the half-made backend is destroyed here, and
    // `window` is left as it was.
    std::unique_ptr<engine::Backend> OpenBackend(engine::World& world, engine::SdlBackendSettings settings,
                                                 std::string& error) override {
        auto opened = std::make_unique<engine::SdlBackend>(std::move(settings));
        if (!opened->Open(world)) {
            error = opened->Error();
            return nullptr;
        }
        // The plain pointer has to be taken before the return, which moves ownership to the
        // caller.
        window = opened.get();
        return opened;
    }
    std::unique_ptr<engine::Platform> MakePlatform() override {
        return std::make_unique<engine::SdlPlatform>();
    }
    std::unique_ptr<engine::AudioDevice> OpenAudio() override { return engine::SdlAudioDevice::Open(); }
    void Drive(std::function<bool()> frame) override {
        // The body is empty because the call in the condition does the work of a frame; the first
        // false ends the loop.
        while (frame()) {
        }
    }
    void CannotOpen(const std::string& error) override {
        std::cerr << "velmora: cannot open the window: " << error << "\n";
    }

    // Dereferences without a check, so it may be called only after OpenBackend has succeeded and
    // while the backend still lives. RunProgram asks for it only once start.Open() has returned
    // true.
    engine::SdlBackend& Window() { return *window; }

private:
    std::filesystem::path directory;
    engine::SdlBackend* window = nullptr;  // owned by the start
};

}  // namespace

// Cuts at the first dash, so "1-30" gives 1 and 30 and "5-5" is a range of one stage. "-5-7"
// leaves an empty left half, and "1--3" leaves "-3" on the right; ParseStage refuses both.
std::optional<std::pair<int, int>> ParseStageRange(std::string_view text) {
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto from = ParseStage(text.substr(0, dash));
    auto to = ParseStage(text.substr(dash + 1));
    if (!from || !to || *to < *from) return std::nullopt;
    return std::make_pair(*from, *to);
}

int RunProgram(int argc, char** argv) {
    CLI::App cli{"Velmora: defend the hub crystal against waves of enemies."};
    bool headless = false;
    bool log = false;
    // -1 means the option was not given. The check on the option refuses negative numbers, so it
    // can't be confused with typed input.
    long frames = -1;
    std::string dataDir;
    uint64_t seed = 1;
    std::string stageTable;
    bool autoplay = false;
    bool developmentKeys = false;
    int stages = 1;
    cli.add_flag("--headless", headless, "Run without a window, a GPU or a sound device");
    cli.add_option("--frames", frames, "Run this many frames, then exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the save file lives (default: $XDG_DATA_HOME/velmora)");
    cli.add_option("--seed", seed, "Seed of the game's random numbers");
    cli.add_flag("--log", log, "Print the engine's log lines to standard output");
    cli.add_option("--stage-table", stageTable,
                   "Print the balance sheet of stages FROM to TO (for example 1-30), then exit");
    cli.add_flag("--autoplay", autoplay, "Let the bot play: it taps the controls as a person would");
    cli.add_option("--stages", stages, "Stages the bot plays (with --autoplay), one line each")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--dev", developmentKeys,
                 "Development keys: G gives 1000 gold, D deals 50 damage, M switches the missile skin, "
                 "W wins the stage");
    std::string report;
    cli.add_option("--report", report,
                   "With --autoplay: write the balance report of the stages played to FILE.html");
    // 0 means not given here, since the option itself takes positive numbers only.
    int seeds = 0;
    cli.add_option("--seeds", seeds, "With --report: play this many seeds (from --seed on) side by side")
        ->check(CLI::PositiveNumber);
    int jobs = 0;
    cli.add_option("--jobs", jobs, "With --seeds: processes at once (default: one per core)")
        ->check(CLI::PositiveNumber);
    // Zero hours is a valid request, so "not given" has to be negative, and later tests use >= 0.0
    // rather than > 0.0.
    double playHours = -1.0;
    cli.add_option("--play-hours", playHours,
                   "With --autoplay: stop before the next stage once this many hours of play have passed")
        ->check(CLI::NonNegativeNumber);
    std::string stageRecords;
    cli.add_option("--stage-records", stageRecords,
                   "With --autoplay: write every stage's figures to FILE, tab-separated, as they come");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Run --frames frames in the window and save the last one as a PNG");
    std::string exportSounds;
    cli.add_option("--export-sounds", exportSounds,
                   "Write every sound and music track as WAV files into DIR, then exit");
    std::string tour;
    cli.add_option("--tour", tour,
                   "Walk the window through every screen and write a PNG per moment at three shapes, with "
                   "DIR/index.html, a contact sheet (deterministic for --seed)");
    long monkey = -1;
    cli.add_option("--monkey", monkey,
                   "With --headless: random input for FRAMES frames, rebooting now and then on the same "
                   "--data-dir, checking the saved profile and that the game never gets stuck")
        ->check(CLI::NonNegativeNumber);
    std::string input;
    cli.add_option("--input", input,
                   "With --autoplay or --monkey: press by touch (one finger taps, holds and drags as a "
                   "phone player does) or with the mouse; the bot's default is the mouse, the monkey's "
                   "a mix of both")
        ->check(CLI::IsMember({"touch", "mouse"}));
    // This macro returns from RunProgram by itself on a parse error or on --help, with CLI11's own
    // exit code. Past this line each option has met its own check, and only the combinations are
    // left to judge.
    CLI11_PARSE(cli, argc, argv);

    // Comes before the checks on combinations, so other options given along with it are ignored.
    if (!exportSounds.empty()) return ExportSoundsToWav(exportSounds) ? 0 : 1;

    if (!stageTable.empty()) {
        auto range = ParseStageRange(stageTable);
        if (!range) {
            std::cerr << "velmora: --stage-table wants FROM-TO, two whole numbers with 1 <= FROM <= TO "
                         "(for example 1-30); got '"
                      << stageTable << "'\n";
            return 2;
        }
        std::cout << FormatStageTable(range->first, range->second);
        return 0;
    }

    if ((!report.empty() || seeds > 0 || !stageRecords.empty() || playHours >= 0.0) &&
        (!autoplay || !headless)) {
        std::cerr
            << "velmora: --report, --seeds, --play-hours and --stage-records go with --headless --autoplay\n";
        return 2;
    }
    if (!input.empty() && !autoplay && monkey < 0) {
        std::cerr << "velmora: --input goes with --autoplay or --monkey\n";
        return 2;
    }
    // The option admits only "touch" and "mouse". The modes below override their input setting
    // only when this holds a value, so their own defaults stand otherwise.
    const std::optional<InputModeEnum> inputMode = ParseInputMode(input);
    if (seeds > 0 && report.empty()) {
        std::cerr << "velmora: --seeds needs --report FILE.html\n";
        return 2;
    }
    // Handled before the data directory is resolved: the store is not opened in this process, and
    // the runner gets only the settings gathered here.
    if (seeds > 0) {
        SeedRunSettings run;
        std::error_code error;
        // The link names the running binary on Linux however it was started. Where it can't be
        // read, argv[0] is taken relative to the current directory, which does not search PATH.
        run.Program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) run.Program = std::filesystem::absolute(argv[0]);
        run.FirstSeed = seed;
        run.Seeds = seeds;
        run.Jobs = jobs;
        run.Stages = stages;
        run.PlayHours = playHours;
        run.Log = log;
        run.Input = input;
        // Made absolute so the path no longer depends on the working directory; left unset when
        // the option was not given.
        if (!dataDir.empty()) run.DataDir = std::filesystem::absolute(dataDir);
        std::vector<SeedRun> runs = RunSeeds(run, std::cout, std::cerr);
        std::ofstream page(report);
        page << BalanceReportHtml(runs);
        // One test covers both failures: a stream that could not be opened stays failed through
        // the write, and flush brings out errors that buffering had held back.
        if (!page.flush()) {
            std::cerr << "velmora: cannot write the report to '" << report << "'\n";
            return 1;
        }
        // The count is needed besides the flags, because all_of is true for an empty list. With 8
        // seeds asked for, 7 complete runs still return 1.
        bool all = runs.size() == static_cast<size_t>(seeds) &&
                   std::all_of(runs.begin(), runs.end(), [](const SeedRun& r) { return r.Complete; });
        return all ? 0 : 1;
    }

    // Attached only now, so the stage table above prints without log lines; a run over seeds gets
    // the wish through run.Log instead.
    if (log) engine::Log::AttachStdout();
    // The tour picks its own moments and pictures, so options that choose another mode are refused
    // rather than silently dropped.
    if (!tour.empty()) {
        if (headless || autoplay || !screenshot.empty() || monkey >= 0) {
            std::cerr << "velmora: --tour needs the window and goes alone (with --seed); drop --headless, "
                         "--autoplay, --screenshot and --monkey\n";
            return 2;
        }
        TourSettings tourSettings;
        tourSettings.Directory = tour;
        tourSettings.Seed = seed;
        Tour walk(tourSettings);
        return walk.Run(std::cout, std::cerr);
    }
    if (!screenshot.empty() && headless) {
        std::cerr << "velmora: --screenshot needs the window; drop --headless\n";
        return 2;
    }
    // Without a frame count the window would have no frame at which to stop for the picture, so
    // one frame is the default.
    if (!screenshot.empty() && frames < 0) frames = 1;

    // The monkey presses no keys, and the development shortcuts stay off for it.
    if (monkey >= 0 && (!headless || autoplay || developmentKeys)) {
        std::cerr << "velmora: --monkey runs headless and alone; use it with --headless and without "
                     "--autoplay or --dev\n";
        return 2;
    }

    // Shared by the three modes left: the monkey, the headless game and the window.
    std::filesystem::path directory = engine::ResolveDataDirectory(dataDir);
    if (monkey >= 0) {
        MonkeySettings settings;
        settings.Frames = monkey;
        settings.Seed = seed;
        settings.DataDirectory = directory;
        if (inputMode) settings.Input = *inputMode;
        Monkey run(settings);
        return run.Run(std::cout, std::cerr);
    }

    if (headless) {
        GameApp app(GameAppSettings{.Seed = seed, .DevelopmentKeys = developmentKeys},
                    std::make_unique<engine::SqliteStore>(directory));
        if (!app.Boot()) return 1;
        if (autoplay) {
            AutoplaySettings botSettings{.Stages = stages};
            // The bot counts in seconds: 1.5 hours become 5400. Without the option its own default
            // stays.
            if (playHours >= 0.0) botSettings.PlaySeconds = playHours * 3600.0;
            if (inputMode) botSettings.Input = *inputMode;
            Autoplay bot(app, botSettings);
            // Declared outside the block below because the callback holds a reference to it, and
            // the bot calls that during Run.
            std::ofstream records;
            if (!stageRecords.empty()) {
                records.open(stageRecords);
                if (!records) {
                    std::cerr << "velmora: cannot write the stage records to '" << stageRecords << "'\n";
                    return 1;
                }
                WriteStageRecordHeader(records);
                // The header, and then each stage's line, is flushed at once, so a run that is
                // stopped midway leaves the finished stages in the file.
                records.flush();
                bot.StagePlayed = [&records](const StageRecord& record) {
                    WriteStageRecord(records, record);
                    records.flush();
                };
            }
            int result = bot.Run(std::cout, std::cerr);
            if (!report.empty()) {
                std::ofstream page(report);
                // Wraps the single run as a list of one seed, the same form RunSeeds delivers. The
                // page is written even when the bot's result is not 0, with the run then marked as
                // not complete.
                page << BalanceReportHtml({SeedRun{seed, bot.Records(), result == 0}});
                if (!page.flush()) {
                    std::cerr << "velmora: cannot write the report to '" << report << "'\n";
                    return 1;
                }
            }
            return result;
        }
        long run = app.RunFrames(frames);
        std::cout << "velmora: ran " << run << " frames headless.\n";
        return 0;
    }

    // The window: a screenshot run uses fixed frames so the picture is reproducible.
    WindowHost host(directory);
    // The host is declared before the start and so outlives it, which matters because the start
    // keeps using the host. With the bot playing, the start gets no frame limit of its own; the
    // bot's MaxFrames takes that part for a screenshot run.
    GameStart start(StartOptions{.Seed = seed,
                                 .DevelopmentKeys = developmentKeys,
                                 .Frames = autoplay ? -1 : frames,
                                 .FixedFrames = !screenshot.empty()},
                    host);
    if (!start.Open()) return 1;
    if (autoplay) {
        AutoplaySettings botSettings{.Stages = stages};
        // By now `frames` is at least 0 here, because a missing count was set to 1 above.
        if (!screenshot.empty()) botSettings.MaxFrames = frames;
        if (inputMode) botSettings.Input = *inputMode;
        Autoplay bot(start.App(), botSettings, &host.Window());
        int result = bot.Run(std::cout, std::cerr);
        // A failed bot run returns its own code and saves no picture; a good one goes on to the
        // screenshot only if one was asked for.
        if (result != 0 || screenshot.empty()) return result;
    } else {
        start.Run();
    }
    // Saved after the last frame but before `start` goes out of scope, since both the world and
    // the backend are still needed.
    if (!screenshot.empty() && !host.Window().SaveScreenshot(start.App().World(), screenshot)) {
        std::cerr << "velmora: could not save the screenshot: " << host.Window().Error() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace velmora
