#pragma once

#include "model/game_state.h"

namespace kelvarin {

// Takes back the move before historyPosition from its letter and the board
// alone; does nothing at position 0.
void UndoMove(GameState& game);

// Makes the move at historyPosition again and keeps the rest of the redo
// list. Answers 1 when there was a move to redo, else 0 with nothing changed.
int RedoMove(GameState& game);

}  // namespace kelvarin
