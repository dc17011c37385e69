#pragma once

#include <vector>

#include "model/game_state.h"

namespace kelvarin::generator {

// Puzzles this similar or more are one puzzle to a player.
inline constexpr double NearCopySimilarity = 0.8;

// What a player sees of a puzzle: the squares inside its border, floor the
// player can never reach as wall and the player's own square as floor.
struct Plan {
    int rows = 0;
    int cols = 0;
    std::vector<CellCode> cells;  // row by row
};

Plan PlanOf(const GameState& game);

// The squares that hold the same (floor, or the same box opening the same
// way) over the squares that are not wall in either, at the best of the 8
// turns and mirrors of `b` and, when the sizes differ, of its placings
// over `a`. 1 for the same plan.
double PlanSimilarity(const Plan& a, const Plan& b);

}  // namespace kelvarin::generator
