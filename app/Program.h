#pragma once
// The velmora program: command line, then the window or the headless run.
namespace velmora {

int RunProgram(int argc, char** argv);

}  // namespace velmora
