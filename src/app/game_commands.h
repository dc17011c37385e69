#pragma once

#include "app/shell_state.h"
#include "model/game_state.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {

// The parts of the shell's commands that only touch the game. Those that
// can do nothing answer whether they acted, so callers can tell a
// command that did nothing.

// Sets the current puzzle up again from its source. A file that can no
// longer be read leaves the game as it was and says why.
PuzzleFileResult ReloadPuzzle(GameState& game, const ShellState& shell);

// Takes back every applied move; the recorded moves stay for Redo. Stops
// at a move that cannot be taken back, so it always ends.
void RestartGame(GameState& game);

// Undo and Redo as the commands make them: only when there is a move that
// can be taken back or made again.
bool UndoCommand(GameState& game);
bool RedoCommand(GameState& game);

// Sets up built-in puzzle 1 to 18 and makes it the current one; any other
// number changes nothing.
bool SelectBuiltinPuzzle(GameState& game, ShellState& shell, int number);

// The neighbouring built-in puzzle, with no wrap-around; nothing while a
// puzzle from a file is shown.
bool NextPuzzle(GameState& game, ShellState& shell);
bool PreviousPuzzle(GameState& game, ShellState& shell);

// Reads the puzzle file at path. Only a file that loads becomes the current
// puzzle with its path kept; otherwise game and shell stay as they were.
PuzzleFileResult OpenPuzzleFile(GameState& game, ShellState& shell,
                                const std::array<char, PuzzlePathCapacity>& path);

}  // namespace kelvarin
