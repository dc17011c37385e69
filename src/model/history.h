#pragma once

#include "model/game_state.h"

namespace kelvarin {

// Takes back the move before historyPosition from its letter and the board
// alone. Answers 1 when it did, else 0 with nothing changed: at position 0,
// or when the record was changed from outside so that the letter is no move
// or names squares off the board. Callers that repeat it stop on 0.
int UndoMove(GameState& game);

// Makes the move at historyPosition again and keeps the rest of the redo
// list. Answers 1 when the move was made, else 0 with nothing changed: at
// the end of the redo list, or when the recorded move no longer fits.
int RedoMove(GameState& game);

}  // namespace kelvarin
