/*
 * Adds the `run` subcommand, which plays a script on a puzzle and prints the game it leaves, as
 * text or as one JSON object. An unsolved game is an ordinary result here: the error status is set
 * only when PlayPuzzle fails.
 */
#include <iomanip>
#include <iostream>
#include <memory>

#include "commands.h"
#include "game_json.h"
#include "model/completion.h"
#include "model/solution_text.h"
#include "puzzle_options.h"

namespace kelvarin::cli {
namespace {

struct RunOptions {
    PuzzleOptions puzzle;
    bool json = false;
};

// The puzzle's rectangle as cell codes, then the history and the result.
void PrintGame(const GameState& game) {
    std::cout << "puzzle " << game.width << " x " << game.height << ", player at row "
              << game.playerRow << ", column " << game.playerCol << "\n";
    // Bounded by BoardSize as well as by the puzzle's own size, so that no cell outside the board
    // is asked for.
    for (int row = 0; row < game.height && row < BoardSize; ++row) {
        for (int col = 0; col < game.width && col < BoardSize; ++col) {
            // setw holds for one output, so it is set again for each cell. Codes 3 and 12 print as
            // " 3 12", which keeps the columns in line.
            std::cout << (col ? " " : "") << std::setw(2)
                      << static_cast<int>(CellAt(game, row, col));
        }
        std::cout << "\n";
    }
    std::cout << "moves " << game.historyPosition << " of " << game.historyLength << ": "
              << ExportSolution(game) << "\n"
              << (IsSolved(game) ? "solved" : "not solved") << "\n";
}

void Run(const RunOptions& options) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    // PlayPuzzle has already printed the reason, so only the status is left to set.
    if (!PlayPuzzle(options.puzzle, *game, shell)) {
        SetExitStatus(ExitError);
        return;
    }
    if (options.json) {
        std::cout << GameJson(*game).dump() << "\n";
    } else {
        PrintGame(*game);
    }
}

}  // namespace

void AddRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    auto* run = app.add_subcommand("run", "set a puzzle up, run a script on it and print the game");
    AddPuzzleOptions(*run, options->puzzle);
    run->add_flag("--json", options->json, "print the game as one JSON object");
    run->callback([options] { Run(*options); });
}

}  // namespace kelvarin::cli
