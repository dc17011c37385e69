#pragma once

#include <string>

#include "model/game_state.h"

namespace kelvarin::web {

// The steps of a shortest walk from the player, standing on plain floor,
// over empty floor to the square at row, col: the letters the game records
// for them, in order. Empty when the player cannot walk there: the square
// is not empty floor, no such walk exists, or the player is in a box.
std::string WalkPath(const GameState& game, int row, int col);

}  // namespace kelvarin::web
