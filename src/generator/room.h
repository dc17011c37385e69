#pragma once

#include <array>

#include "generator/puzzle.h"
#include "generator/random.h"
#include "generator/request.h"

namespace kelvarin::generator {

// A room of the request's size and boxes: walls round it, walls scattered
// inside, the boxes and the player on random floor squares, each box open
// to a random side; in half the rooms each marked pair stands one carry
// from solved instead.
Puzzle RandomPuzzle(const Request& request, Random& random);

// Changes the puzzle a little: a wall added, removed or moved, a box moved
// or turned, two boxes swapped, or the player moved. Keeps the boxes, the
// border and the player on plain floor.
void Mutate(Puzzle& puzzle, Random& random);

// Turns every box to open to the side (0 to 3: E, S, W, N).
void OpenBoxesTo(Puzzle& puzzle, int side);

// The squares the player reaches from his square, stepping only onto
// squares `passable` takes.
std::array<bool, CellCount> ReachedFromPlayer(const Puzzle& puzzle,
                                              bool (*passable)(const Puzzle&, int square));

// Walls in the floor the player can never reach. False when a box stands
// out of reach, since such a puzzle cannot use it.
bool WallInUnreachable(Puzzle& puzzle);

}  // namespace kelvarin::generator
