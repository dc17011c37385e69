#pragma once

#include "model/game_state.h"
#include "solver/dead_boxes.h"
#include "solver/layout.h"
#include "solver/region.h"
#include "solver/search_clock.h"
#include "solver/solver.h"

namespace kelvarin::solver {

// Whether a position of this layout fits the fast search's keys.
bool FitsFastSearch(const Layout& layout);
// Whether its keys fit one word (with room for the tag).
bool FitsOneWord(const Layout& layout);

// Breadth first over compact keys in an open-addressing table, layer by
// layer (by letters, or by box moves and within them by letters). The
// solution it answers is not yet replayed.
SolveResult FastSearch(const Region& region, const Layout& layout, const DeadBoxes& dead,
                       const SolveOptions& options, SearchClock& clock);

}  // namespace kelvarin::solver
