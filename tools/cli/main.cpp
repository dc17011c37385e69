/*
 * Builds the command-line app, adds its commands and exits with RunCommandLine's result.
 */
#include <iostream>

#include "command_line.h"

int main(int argc, char** argv) {
    CLI::App app{kelvarin::cli::ProgramDescription};
    kelvarin::cli::AddCommands(app);
    return kelvarin::cli::RunCommandLine(app, argc, argv, std::cout, std::cerr);
}
