#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/direction.h"
#include "model/game_state.h"

namespace kelvarin::solver {

inline constexpr std::int16_t kNoCell = -1;

// The squares the player can ever stand on: every square joined to the
// player's through squares that are neither walls nor holding a player of
// their own. Nothing outside it ever changes, so a position is told apart by
// what stands inside it alone.
struct Region {
    std::vector<std::uint16_t> squares;                          // board index of each cell
    std::array<std::int16_t, CellCount> cellOfSquare{};          // kNoCell outside
    std::vector<std::array<std::int16_t, DirectionCount>> next;  // kNoCell: never entered
    std::int16_t playerCell = kNoCell;

    int Size() const { return static_cast<int>(squares.size()); }
};

// The region of the start; playerCell stays kNoCell when the player's square
// holds no player, from where no move is ever made. With frozenBoxesAsWalls,
// boxes that can never move and that nothing can ever enter are left out
// of it, as walls.
Region FindRegion(const GameState& start, bool frozenBoxesAsWalls = false);

}  // namespace kelvarin::solver
