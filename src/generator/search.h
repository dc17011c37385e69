#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "generator/evaluation.h"
#include "generator/puzzle.h"
#include "generator/request.h"

namespace kelvarin::generator {

// A puzzle with its optimum proven and every box shown to be needed.
struct Found {
    Puzzle puzzle;
    Evaluation evaluation;
    int boxMoves = 0;  // the fewest box moves, proven separately
};

struct SearchSetup {
    const Request& request;
    int threads = 1;
    const std::atomic<bool>* stop = nullptr;  // set once time is up or the run is cancelled
    // Raised, when given, once a room had more positions than a proof may store.
    std::atomic<bool>* overLimit = nullptr;
    std::function<void(int step, const std::optional<Found>& best)> onStep;
    // When set, a puzzle it answers true for never becomes the run's best.
    std::function<bool(const Puzzle&)> taken;
};

// What a rated puzzle must keep of the request: its least moves and box
// moves, largest
// walking, least branching, no all-wall line, and a plain box carried when
// it has any.
bool KeepsRequest(const Request& request, const rating::Measures& measures);

// One improvement run for puzzle `index`, its randomness drawn from the
// request's seed, the index and the attempt alone. Answers the best puzzle
// found, preferring those that reach the request's least moves, or nothing
// when no solvable room turned up. A request for chambers is made as
// SearchChambers makes it. A stop ends the run after the last whole
// step; the step in flight is thrown away.
std::optional<Found> SearchPuzzle(const SearchSetup& setup, int index, int attempt);

}  // namespace kelvarin::generator
