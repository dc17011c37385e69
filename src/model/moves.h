#pragma once

#include "model/direction.h"
#include "model/game_state.h"

namespace kelvarin {

// Moves the player one square and records the move's letter. Answers 1 when
// the player moved and 0 when the move was refused, in which case nothing
// changed. A move off the board, or past a full history, is refused.
int MovePlayer(GameState& game, Direction direction);

}  // namespace kelvarin
