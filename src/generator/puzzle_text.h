#pragma once

#include <string>

#include "generator/puzzle.h"

namespace kelvarin::generator {

// The puzzle file's text: one line per row, each ended by a line feed, in
// the characters the game's reader maps back to the same codes ("-" for
// floor). Empty when a square holds a code no file can write.
std::string PuzzleText(const Puzzle& puzzle);

}  // namespace kelvarin::generator
