#pragma once

#include <optional>

namespace kelvarin {

// The "Select Puzzle" dialog's answer when the player confirms the number
// typed (text that is no number reads as 0): the built-in puzzle to set up,
// or none, and then the field is emptied and the dialog stays open.
std::optional<int> AcceptedPuzzleNumber(unsigned int typed);

}  // namespace kelvarin
