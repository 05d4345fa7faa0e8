#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace velmora {

int RunProgram(int argc, char** argv) {
    CLI::App cli{"Velmora: defend the hub crystal against waves of enemies."};
    bool headless = false;
    bool log = false;
    long frames = -1;
    std::string dataDir;
    uint64_t seed = 1;
    cli.add_flag("--headless", headless, "Run without a window, a GPU or a sound device");
    cli.add_option("--frames", frames, "Run this many frames, then exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the save file lives (default: $XDG_DATA_HOME/velmora)");
    cli.add_option("--seed", seed, "Seed of the game's random numbers");
    cli.add_flag("--log", log, "Print the engine's log lines to standard output");
    CLI11_PARSE(cli, argc, argv);

    if (log) engine::Log::AttachStdout();
    if (!headless) std::cout << "velmora: the window is not built yet; running headless.\n";
    if (frames < 0 && !headless) frames = 600;

    engine::World world(engine::WorldSettings{seed, 1280, 720});
    engine::HeadlessBackend backend;
    long run = engine::RunFrames(world, backend, frames);
    std::cout << "velmora: ran " << run << " frames headless.\n";
    return 0;
}

}  // namespace velmora
