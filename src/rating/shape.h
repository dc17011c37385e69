#pragma once

#include "model/game_state.h"
#include "solver/region.h"

namespace kelvarin::rating {

// What a puzzle's plan looks like, floor that can never be reached counted
// as wall.
struct Shape {
    int innerArea = 0;  // the squares inside the border
    int floor = 0;      // squares the player can reach, boxes' squares included
    int corridors = 0;  // reachable squares walled in on both sides, across or along
    int boxes = 0;      // every box, a nested one counted too
    int wallLines = 0;  // rows and columns inside the border that are all wall
};

Shape ShapeOf(const GameState& game, const solver::Region& region);

}  // namespace kelvarin::rating
