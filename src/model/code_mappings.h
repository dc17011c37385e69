#pragma once

#include "model/cell_code.h"

namespace kelvarin {

// The same square with the player taken out; NoCode when that is no code.
CellCode RemovePlayer(CellCode code);

// The same square with the player put into its innermost box or onto the
// floor; NoCode for a wall, a square that holds the player, or no code.
CellCode AddPlayer(CellCode code);

// What is left of a square once the small box holding the player leaves it.
CellCode RemoveSmallBox(CellCode code);

}  // namespace kelvarin
