#pragma once

#include "model/game_state.h"

namespace kelvarin {

// 1 when every marked small box on the whole board stands in a marked large
// box, else 0. Bytes that are no cell code are skipped.
int IsSolved(const GameState& game);

}  // namespace kelvarin
