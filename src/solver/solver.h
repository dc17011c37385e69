#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "model/game_state.h"

namespace kelvarin::solver {

// What a solution is optimal for: fewest letters, or fewest box moves
// (capital letters) and then fewest letters. Any asks for a solution soon,
// not a proven one: a hint on a puzzle too large to prove.
enum class Objective : std::uint8_t { Moves, Boxes, Any };

// The order positions are expanded in. Informed: cheapest cost so far plus
// a proven lower bound on the rest first, so that far fewer positions are
// expanded than nearer the start than the optimum. Blind: breadth first,
// every position nearer than the optimum; the reference of the tests.
enum class SearchOrder : std::uint8_t { Informed, Blind };

enum class Outcome : std::uint8_t {
    Solved,      // a solution proven optimal for the objective
    Unsolvable,  // every reachable position explored or cut off by a proven rule, none solved
    Limit,       // stopped before either was known
};

// Why a search stopped early; None unless the outcome is Limit. Memory is
// the limit reached; OutOfMemory the system refusing memory (or a thread)
// while the search was still below it.
enum class Stop : std::uint8_t { None, States, Memory, Time, Cancelled, OutOfMemory };

// Zero means no limit. The search stops before it would store more than
// maxStates positions (on several threads it may store up to a few thousand
// more); memory counts the position table, the frontiers and the positions
// waiting for their turn; all are looked at many times a second.
struct Limits {
    std::uint64_t maxStates = 0;
    std::uint64_t maxMemoryBytes = 0;
    double maxSeconds = 0;
};

// The limits left to a search that follows one which took `spentSeconds`:
// the time shrinks, never to no limit; the rest stays.
inline Limits LimitsAfter(const Limits& limits, double spentSeconds) {
    Limits rest = limits;
    if (limits.maxSeconds > 0) rest.maxSeconds = std::max(1e-3, limits.maxSeconds - spentSeconds);
    return rest;
}

inline constexpr int kNoSolutionBound = -1;

struct Progress {
    std::uint64_t states = 0;    // positions stored
    std::uint64_t expanded = 0;  // positions whose moves were tried
    int depth = 0;  // the cost reached: moves or box moves, with the bound where informed
    // The lower bound at the start, where informed; kNoSolutionBound where
    // the start is proven to lead to no solution before any search.
    int bound = 0;
    double seconds = 0;
    std::uint64_t memoryBytes = 0;
    // The most memory held at once so far, a growing table's old and new
    // blocks together where both are held.
    std::uint64_t peakMemoryBytes = 0;
    // What the position table's growths cost: the entries moved into a
    // larger table so far, and the time taken.
    std::uint64_t tableMoves = 0;
    double tableGrowthSeconds = 0;
};

// Rules that cut off positions from which no solution can follow. Each is
// proven sound where it is applied, and each can be switched off, so that
// it can be checked alone against the plain search.
struct Pruning {
    // More marked small boxes than marked large boxes: never solvable.
    bool tooFewTargets = true;
    // A marked small box on its own that can never move again.
    bool stuckBoxes = true;
    // A marked small box that can never reach a square a marked large box
    // can reach.
    bool unreachableTargets = true;
    // A box that can never move and that nothing can ever enter (it opens
    // onto a wall) stands as a wall, for the rules above and the bounds.
    bool frozenBoxes = true;
};

struct SolveOptions {
    Objective objective = Objective::Moves;
    SearchOrder order = SearchOrder::Informed;
    Limits limits;
    // 1 searches on the calling thread only and starts no thread; 0 uses
    // every core. The outcome, the moves and (for Objective::Boxes) the box
    // moves are the same on any number of threads; the letters, and for
    // Objective::Moves the number of box moves among them, may differ.
    int threads = 1;
    // Called on the calling thread a few times a second while searching.
    std::function<void(const Progress&)> onProgress;
    // Set from any thread to stop the search; it then ends with Stop::Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    Pruning pruning;
};

struct SolveResult {
    Outcome outcome = Outcome::Limit;
    Stop stop = Stop::None;
    std::string solution;  // the letters of an optimal solution, when Solved
    // Proven optimal: when Solved, always but for Objective::Any searched
    // informed, whose solution is only one that replays.
    bool optimal = false;
    int moves = 0;
    int boxMoves = 0;
    Progress explored;
};

// Searches from the position as it stands (board, size and player square;
// the history is ignored) over the positions the game's own moves reach.
// A reported solution has been replayed on a copy of the position and
// leaves it solved. Never throws; running out of memory is Stop::OutOfMemory.
SolveResult Solve(const GameState& start, const SolveOptions& options);

// The puzzle's own fewest-moves solution, whatever the threads, the order
// and the bounds: of all fewest-moves solutions, those with the most box
// moves (so the least walking), and of those the first by letters, move by
// move, in the order u d l r U D L R N S W E. Solve (for Objective::Moves,
// whatever options.objective says) finds the fewest moves, then a pass over
// the positions that can lie on a solution that short picks it out; the
// limits, the cancel flag and the progress apply to both, and `explored`
// adds them up. A room too large for the compact keys stops at the second
// pass with Stop::Memory.
SolveResult SolveCanonical(const GameState& start, const SolveOptions& options);

}  // namespace kelvarin::solver
