#pragma once
// The velmora program: command line, then the window or the headless run.
#include <optional>
#include <string_view>
#include <utility>

namespace velmora {

int RunProgram(int argc, char** argv);

// "FROM-TO" as two stage numbers with 1 <= FROM <= TO, or nothing for any other text.
std::optional<std::pair<int, int>> ParseStageRange(std::string_view text);

}  // namespace velmora
