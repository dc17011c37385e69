#pragma once

#include <string>

#include "model/game_state.h"

namespace kelvarin {

// The puzzle file's text of the board's top-left width x height squares:
// one line per row, each ended by a line feed, in the characters the
// reader maps back to the same codes ("-" for floor). Empty when a square
// holds a code no file can write.
std::string PuzzleText(const Board& board, int width, int height);

}  // namespace kelvarin
