/*
 * Hands the command line to RunProgram and exits with its result.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
    return velmora::RunProgram(argc, argv);
}
