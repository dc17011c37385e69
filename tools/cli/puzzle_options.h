#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <optional>
#include <string>

#include "app/shell_state.h"
#include "model/game_state.h"

namespace kelvarin::cli {

// A script file above this size is refused rather than read into memory.
inline constexpr std::size_t ScriptFileMaxBytes = std::size_t{64} << 20;

// The options every subcommand uses to name a puzzle and a script.
struct PuzzleOptions {
    int builtin = 0;
    std::string file;
    std::string script;
    std::string scriptFile;
};

// --builtin or --file, one of them required.
void AddPuzzleSourceOptions(CLI::App& command, PuzzleOptions& options);
// The source, then --script or --script-file.
void AddPuzzleOptions(CLI::App& command, PuzzleOptions& options);

// Sets the puzzle up with the same commands as the game's "Select Puzzle"
// and Open puzzle. On failure answers false and puts the reason in reason:
// for a file the game rejects, the game's own words, and after "The file
// cannot be opened." the system's reason. A named pipe or a socket is
// refused unopened.
bool SetUpPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell,
                 std::string& reason);

// Sets the puzzle up as the game does and runs the script on it. On failure
// prints the reason to standard error and answers false.
bool PlayPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell);

}  // namespace kelvarin::cli
