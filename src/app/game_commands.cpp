/*
 * Carries out the puzzle and history commands on the game and the shell state. A current puzzle
 * number of 0 means the puzzle came from a file, and reloading and stepping to a neighbour both
 * depend on that.
 */
#include "app/game_commands.h"

#include "model/history.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin {

PuzzleFileResult ReloadPuzzle(GameState& game, const ShellState& shell) {
    if (shell.currentPuzzle != 0) {
        LoadBuiltinPuzzle(game, shell.currentPuzzle);
        return PuzzleFileResult::Loaded;
    }
    return LoadPuzzleFile(game, shell.puzzleFilePath.data());
}

void RestartGame(GameState& game) {
    while (UndoMove(game)) {
    }
}

bool UndoCommand(GameState& game) { return UndoMove(game) != 0; }

bool RedoCommand(GameState& game) { return RedoMove(game) != 0; }

bool SelectBuiltinPuzzle(GameState& game, ShellState& shell, int number) {
    if (!IsBuiltinPuzzle(number)) return false;
    shell.currentPuzzle = number;
    LoadBuiltinPuzzle(game, number);
    return true;
}

// From puzzle 17 this loads 18; from 18, or from 0 for a file, it returns false and changes
// nothing.
bool NextPuzzle(GameState& game, ShellState& shell) {
    if (!IsBuiltinPuzzle(shell.currentPuzzle) || shell.currentPuzzle == BuiltinPuzzleCount) {
        return false;
    }
    return SelectBuiltinPuzzle(game, shell, shell.currentPuzzle + 1);
}

bool PreviousPuzzle(GameState& game, ShellState& shell) {
    if (!IsBuiltinPuzzle(shell.currentPuzzle) || shell.currentPuzzle == 1) return false;
    return SelectBuiltinPuzzle(game, shell, shell.currentPuzzle - 1);
}

PuzzleFileResult OpenPuzzleFile(GameState& game, ShellState& shell,
                                const std::array<char, PuzzlePathCapacity>& path) {
    // Forces a terminator into a copy, so a path that fills the array loses its last character
    // rather than running on.
    std::array<char, PuzzlePathCapacity> terminated = path;
    terminated.back() = '\0';
    const PuzzleFileResult result = LoadPuzzleFile(game, terminated.data());
    if (result != PuzzleFileResult::Loaded) return result;
    // The shell changes only after a successful load, so a later reload still finds the earlier
    // puzzle if this one fails.
    shell.currentPuzzle = 0;
    shell.puzzleFilePath = terminated;
    return result;
}

}  // namespace kelvarin
