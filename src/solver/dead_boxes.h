#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_state.h"
#include "solver/layout.h"
#include "solver/region.h"
#include "solver/solver.h"

namespace kelvarin::solver {

// For each kind of marked small box and each cell of the region, whether a
// box of that kind standing there can never be placed, by the pruning rules
// that are switched on.
struct DeadBoxes {
    // On its own on the cell with the player inside it, or carried there.
    std::array<std::vector<std::uint8_t>, kBoxKinds> carriedThere;
    // On its own on the cell with the player outside it.
    std::array<std::vector<std::uint8_t>, kBoxKinds> leftThere;
    // Carried there inside a large box.
    std::array<std::vector<std::uint8_t>, kBoxKinds> inLargeBox;
};

DeadBoxes FindDeadBoxes(const Region& region, const Layout& layout, const Pruning& pruning);

// Whether the start already holds a marked small box that is dead.
bool StartHasDeadBox(const GameState& start, const Region& region, const DeadBoxes& dead);

}  // namespace kelvarin::solver
