#pragma once
// Where the game keeps its save file.
#include <filesystem>

namespace engine {

// `chosen` when it is not empty (the --data-dir option), else $XDG_DATA_HOME/velmora
// (an absolute XDG_DATA_HOME only, as the XDG rules ask), else ~/.local/share/velmora.
// The directory is created when missing; a failure is logged and the path returned anyway.
std::filesystem::path ResolveDataDirectory(const std::filesystem::path& chosen = {});

}  // namespace engine
