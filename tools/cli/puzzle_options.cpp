#include "puzzle_options.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/game_commands.h"
#include "app/script.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::cli {
namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool SetUpPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell,
                 std::string& reason) {
    if (options.file.empty()) {
        if (SelectBuiltinPuzzle(game, shell, options.builtin)) return true;
        reason = "there is no built-in puzzle " + std::to_string(options.builtin);
        return false;
    }
    std::array<char, PuzzlePathCapacity> path{};
    if (options.file.size() >= path.size()) {
        reason = "the path is longer than " + std::to_string(path.size() - 1) + " characters";
        return false;
    }
    std::copy(options.file.begin(), options.file.end(), path.begin());
    const PuzzleFileResult result = OpenPuzzleFile(game, shell, path);
    if (result == PuzzleFileResult::Loaded) return true;
    reason = PuzzleFileResultText(result);
    return false;
}

void AddPuzzleSourceOptions(CLI::App& command, PuzzleOptions& options) {
    auto* source = command.add_option_group("puzzle", "the puzzle to set up (one of)");
    source->add_option("--builtin", options.builtin, "built-in puzzle number, 1 to 18")
        ->check(CLI::Range(1, BuiltinPuzzleCount));
    source->add_option("--file", options.file, "puzzle file (.kvn)");
    source->require_option(1);
}

void AddPuzzleOptions(CLI::App& command, PuzzleOptions& options) {
    AddPuzzleSourceOptions(command, options);
    auto* script = command.add_option(
        "--script", options.script,
        "moves to make: u d l r U D L R N S W E; < undo, > redo, ^ restart, ~ reload");
    auto* scriptFile =
        command.add_option("--script-file", options.scriptFile, "read the script from a file");
    script->excludes(scriptFile);
    scriptFile->excludes(script);
}

bool PlayPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell) {
    std::string reason;
    if (!SetUpPuzzle(options, game, shell, reason)) {
        std::cerr << "error: " << options.file << ": " << reason << "\n";
        return false;
    }
    std::string script = options.script;
    if (!options.scriptFile.empty() && !ReadWholeFile(options.scriptFile, script)) {
        std::cerr << "error: " << options.scriptFile << ": the script file cannot be read\n";
        return false;
    }
    RunScript(game, shell, script);
    return true;
}

}  // namespace kelvarin::cli
