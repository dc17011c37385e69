#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "generator/puzzle.h"
#include "rating/rating.h"
#include "solver/solver.h"

namespace kelvarin::generator {

// A candidate's measures and what the search scores it by. Before it is
// rated the measures are those of its configurations alone (no moves, no
// walking); once rated they are exactly what `kelvarin-cli rate` prints.
struct Evaluation {
    bool solvable = false;  // a solvable start was found
    bool rated = false;     // the fewest moves proven and every measure taken
    rating::Measures measures;
    std::string solution;        // the puzzle's own fewest-moves solution, once rated
    std::uint64_t explored = 0;  // configurations (then positions) stored
    double score = 0;
};

// The grade's score, less what the collection's rules count against a
// puzzle: walking (once known), floor and corridors, all-wall lines, forced
// decisions, branching below 1.3; more for plain boxes carried and a dead
// end near the start.
double ScoreOf(const rating::Measures& measures, bool walkingKnown);

// Rates the puzzle on the calling thread within the states limit; an
// evaluation not rated when it is unsolvable or a limit came first.
Evaluation Evaluate(const Puzzle& puzzle, std::uint64_t maxStates, const std::atomic<bool>* cancel);

}  // namespace kelvarin::generator
