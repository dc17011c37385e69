#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

namespace kelvarin::cli {

// The program's description, as its help shows it.
inline constexpr const char* ProgramDescription =
    "kelvarin-cli: plays Kelvarin puzzles without a window";

// Adds every subcommand, each with its options and its work, and asks for
// exactly one of them.
void AddCommands(CLI::App& app);

// Parses the command line, which runs the chosen subcommand's work, and
// answers the status to exit with: help and usage errors are written to
// `out` and `err`, and the status is settled only once `out` is flushed.
int RunCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                   std::ostream& err);

}  // namespace kelvarin::cli
