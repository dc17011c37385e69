#pragma once

#include "model/game_state.h"

namespace kelvarin {

// The boxes on the whole board, nested ones included, by size and mark.
struct BoxCounts {
    int large = 0;
    int markedLarge = 0;
    int small = 0;
    int markedSmall = 0;
};

BoxCounts CountBoxes(const GameState& game);

// Whether the player, walking over every square that is not a wall, reaches
// a square outside the puzzle's width x height rectangle: the puzzle has no
// closed wall around the player.
bool PlayerCanLeaveRectangle(const GameState& game);

// A marked large box holds at most one small box, so with more marked small
// boxes than marked large ones the puzzle can never be solved.
constexpr bool TooManyMarkedSmallBoxes(const BoxCounts& counts) {
    return counts.markedSmall > counts.markedLarge;
}

}  // namespace kelvarin
