#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "generator/plan.h"
#include "generator/request.h"
#include "rating/rating.h"

namespace kelvarin::generator {

// Fresh runs, with new random numbers, before a puzzle counts as not found.
inline constexpr int RunsPerPuzzle = 3;

struct GeneratedPuzzle {
    std::string text;  // the puzzle file
    int width = 0;
    int height = 0;
    int moves = 0;               // the fewest moves that solve it
    int boxMoves = 0;            // the fewest box moves that solve it
    std::string solution;        // the puzzle's own solution of `moves` letters
    std::uint64_t explored = 0;  // configurations and positions stored to rate it
    rating::Measures measures;   // as `kelvarin-cli rate` prints them
};

struct GenerateProgress {
    int found = 0;      // puzzles finished
    int count = 0;      // puzzles asked for
    int bestMoves = 0;  // the longest optimum of the puzzle being made, 0 before any
    int step = 0;       // of the puzzle being made
    int steps = 0;
};

struct RunControl {
    int threads = 1;
    // Stops the search after this long, 0 for no limit. A search cut short
    // keeps what it has found, so its result depends on the machine's speed.
    double timeLimitSeconds = 0;
    // Called on the calling thread after every step.
    std::function<void(const GenerateProgress&)> onProgress;
    // Set from any thread (a signal handler among them) to stop as the time
    // limit does, keeping what was found.
    const std::atomic<bool>* cancel = nullptr;
};

enum class GenerateStatus {
    Done,       // every puzzle asked for
    NotFound,   // a puzzle could not be made within the steps: the request is too hard
    TimeUp,     // the time limit came first
    Cancelled,  // the caller stopped it
};

struct GenerateResult {
    GenerateStatus status = GenerateStatus::Done;
    std::vector<GeneratedPuzzle> puzzles;
    // NotFound only: no run proved any room solvable, and rooms had more
    // positions than a proof may store, so the limit is what stopped it.
    bool positionLimit = false;
};

// Makes the puzzles of a request whose RequestProblem is empty. Each puzzle
// is improved step by step from a random room towards a better score on
// play: every candidate room's box configurations are explored and it is
// taken to the configuration farthest from solved in box moves, scored on
// what those configurations show, and the best are rated in full. No
// puzzle is a near copy (by plan, under the 8 turns and mirrors) of
// another or of one in `avoid`. The same request gives the same puzzles
// whatever the threads.
GenerateResult Generate(const Request& request, const RunControl& control,
                        const std::vector<Plan>& avoid = {});

}  // namespace kelvarin::generator
