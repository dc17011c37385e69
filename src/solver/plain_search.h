#pragma once

#include "model/game_state.h"
#include "solver/region.h"
#include "solver/search_clock.h"
#include "solver/solver.h"

namespace kelvarin::solver {

// A best-first search over whole positions made with the game's own move,
// for any number of boxes. The fast search falls back on it when a position
// does not fit its keys. The solution it answers is not yet replayed.
SolveResult PlainSearch(const GameState& start, const Region& region, const SolveOptions& options,
                        SearchClock& clock);

}  // namespace kelvarin::solver
