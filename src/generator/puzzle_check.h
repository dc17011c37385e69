#pragma once

#include "model/game_state.h"

namespace kelvarin::generator {

inline constexpr int PuzzleMinSide = 3;
inline constexpr int PuzzleMaxSide = BoardSize;

enum class PuzzleProblem {
    None,
    SizeOutOfRange,   // a side below 3 or above 50
    OpenBorder,       // a square of the outer rows or columns is not a wall
    NotAStartSquare,  // a box inside another, the player inside a box, or no code
    OutsideNotFloor,  // a square outside the rectangle holds anything but Floor
    PlayerCount,      // not exactly one player
    PlayerMisplaced,  // playerRow, playerCol do not name the player's square
    AlreadySolved,
};

// Whether the game holds a puzzle fit to be handed out: one the game can
// read and start, closed in by walls, with work left to do.
PuzzleProblem CheckPuzzle(const GameState& game);

}  // namespace kelvarin::generator
