#pragma once

#include "model/game_state.h"

namespace kelvarin {

inline constexpr int BuiltinPuzzleCount = 18;

constexpr bool IsBuiltinPuzzle(int number) { return number >= 1 && number <= BuiltinPuzzleCount; }

// Sets up built-in puzzle 1 to 18 with an empty history. Any other number
// empties the history and the board but keeps the size and the player's
// square of the game before. Always answers 0.
int LoadBuiltinPuzzle(GameState& game, int number);

}  // namespace kelvarin
