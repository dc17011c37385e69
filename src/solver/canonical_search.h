#pragma once

#include "solver/dead_boxes.h"
#include "solver/layout.h"
#include "solver/region.h"
#include "solver/search_clock.h"
#include "solver/solver.h"

namespace kelvarin::solver {

// The puzzle's own solution of `moves` letters, `moves` being the fewest
// that solve it (so at least 1): of all solutions that short, those with the
// most box moves, and of those the first by letters, move by move, in the
// order of their move index (u d l r U D L R N S W E). It depends on the
// puzzle alone: not on the threads, nor on any search's order.
//
// Every position of such a solution, k moves into it, lies at exactly k
// moves from the start (else a shorter solution would exist) and has k plus
// its bound on the moves left within `moves`. So a pass forward keeps, layer
// by layer, the positions first reached at each distance whose bound allows
// it; a pass back gives each position the most box moves of a completion of
// exactly the letters left through the layers; the letters then follow from
// the start by those values, the lowest move index first among equals.
// Which positions a layer holds, and their values, do not depend on which
// thread found them. The solution answered is not yet replayed.
SolveResult CanonicalSearch(const Region& region, const Layout& layout, const DeadBoxes& dead,
                            int moves, const SolveOptions& options, SearchClock& clock);

}  // namespace kelvarin::solver
