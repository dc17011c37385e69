#pragma once

#include <string>
#include <string_view>

namespace kelvarin::generator {

// The puzzle file's text in one form shared by every turned and mirrored
// copy of the puzzle that keeps its width and height: the smallest text
// among the identity, the half turn and the two mirrors, and for a square
// also the two quarter turns and the two diagonal mirrors. Each box's open
// side turns with the board. Takes the text PuzzleText writes.
std::string CanonicalText(std::string_view text);

}  // namespace kelvarin::generator
