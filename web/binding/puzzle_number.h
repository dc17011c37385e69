#pragma once

#include <string_view>

namespace kelvarin::web {

// The page's "Select Puzzle" field read as the dialog reads its number:
// an unsigned decimal number, spaces around it allowed; any other text,
// or a number too large, reads as 0.
unsigned int TypedPuzzleNumber(std::string_view text);

}  // namespace kelvarin::web
