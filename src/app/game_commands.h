#pragma once

#include "app/shell_state.h"
#include "model/game_state.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {

// The parts of the shell's commands that only touch the game. Each answers
// whether it changed anything it was asked to, so callers can tell a
// command that did nothing.

// Sets the current puzzle up again from its source. A file that can no
// longer be read leaves the game as it was and says why.
PuzzleFileResult ReloadPuzzle(GameState& game, const ShellState& shell);

// Takes back every applied move; the recorded moves stay for Redo.
void RestartGame(GameState& game);

// Undo and Redo as the commands make them: only when there is a move.
bool UndoCommand(GameState& game);
bool RedoCommand(GameState& game);

}  // namespace kelvarin
