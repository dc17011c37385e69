#pragma once

#include <optional>

#include "model/cell_code.h"

namespace kelvarin {

// The cell code a character of a puzzle grid stands for; none for a
// character that is not in the alphabet, which leaves its cell Floor.
std::optional<CellCode> PuzzleCharCode(unsigned char character);

}  // namespace kelvarin
