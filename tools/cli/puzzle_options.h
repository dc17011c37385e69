#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "app/shell_state.h"
#include "model/game_state.h"

namespace kelvarin::cli {

// The options every subcommand uses to name a puzzle and a script.
struct PuzzleOptions {
    int builtin = 0;
    std::string file;
    std::string script;
    std::string scriptFile;
};

void AddPuzzleOptions(CLI::App& command, PuzzleOptions& options);

// Sets the puzzle up as the game does and runs the script on it. On failure
// prints the reason to standard error and answers false.
bool PlayPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell);

}  // namespace kelvarin::cli
