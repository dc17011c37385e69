#pragma once

#include <optional>

#include "model/cell_code.h"

namespace kelvarin {

// The codes a puzzle file can hold, 0 to 18: Wall, Player, Floor and the
// 16 boxes on their own. Nothing nested and no player in a box.
inline constexpr int FileCodeCount = MarkedSmallN + 1;
constexpr bool IsFileCode(CellCode code) { return code < FileCodeCount; }

// The cell code a character of a puzzle grid stands for; none for a
// character that is not in the alphabet, which leaves its cell Floor.
std::optional<CellCode> PuzzleCharCode(unsigned char character);

// The character a file writes for the code ("-" for Floor); 0 for a code no
// file can hold.
char PuzzleCharOf(CellCode code);

}  // namespace kelvarin
