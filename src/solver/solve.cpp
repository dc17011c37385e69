/*
 * Takes a start position through to a checked result. A solve has three layers: Search answers
 * trivial and provably hopeless starts at once and otherwise picks the fast or the plain search,
 * Verified replays what was found on a copy of the game, and Guarded turns exceptions into a
 * result and adds the time. The canonical solve runs all of that first, then uses the number of
 * moves found as the length for a second pass through the same last two layers.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <new>

#include "model/completion.h"
#include "model/move_kind.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_facts.h"
#include "solver/canonical_search.h"
#include "solver/dead_boxes.h"
#include "solver/fast_search.h"
#include "solver/layout.h"
#include "solver/plain_search.h"
#include "solver/region.h"
#include "solver/search_clock.h"
#include "solver/solver.h"

namespace kelvarin::solver {
namespace {

int CountBoxMoves(std::string_view letters) {
    int count = 0;
    for (char letter : letters) count += IsBoxMoveLetter(letter) ? 1 : 0;
    return count;
}

// The game's own replay on a copy must end solved after exactly these letters.
bool ReplaysToSolved(const GameState& start, std::string_view letters) {
    if (letters.size() > ReplayMaxLength) return false;
    auto game = std::make_unique<GameState>(start);
    // The counters start at zero so that the position after the replay counts these letters alone.
    game->historyLength = 0;
    game->historyPosition = 0;
    ReplaySolution(*game, letters, [] {});
    // A solved board is not enough: a five-letter solution must also leave the position at 5, so
    // one that ends solved after 4 is refused.
    return IsSolved(*game) == 1 && game->historyPosition == static_cast<int>(letters.size());
}

SolveResult Search(const GameState& start, const SolveOptions& options, SearchClock& clock) {
    const Region region = FindRegion(start, options.pruning.frozenBoxes);
    if (region.playerCell == kNoCell) {
        // No move is ever made from here: the position is all there is.
        SolveResult result;
        result.outcome = IsSolved(start) ? Outcome::Solved : Outcome::Unsolvable;
        result.optimal = result.outcome == Outcome::Solved;
        result.explored.states = 1;
        if (result.outcome == Outcome::Unsolvable) result.explored.bound = kNoSolutionBound;
        return result;
    }
    if (IsSolved(start)) {
        return SolveResult{.outcome = Outcome::Solved, .optimal = true, .explored = {.states = 1}};
    }
    const SolveResult proven{.outcome = Outcome::Unsolvable,
                             .explored = {.states = 1, .bound = kNoSolutionBound}};
    if (options.pruning.tooFewTargets && TooManyMarkedSmallBoxes(CountBoxes(start))) return proven;
    const Layout layout = MakeLayout(start, region);
    // Asked before the dead boxes are looked for, as PlainSearch is not given them.
    if (!FitsFastSearch(layout)) return PlainSearch(start, region, options, clock);
    const DeadBoxes dead = FindDeadBoxes(region, layout, options.pruning);
    if (StartHasDeadBox(start, region, dead)) return proven;
    return FastSearch(region, layout, dead, options, clock);
}

SolveResult Verified(const GameState& start, SolveResult result) {
    if (result.outcome != Outcome::Solved) {
        result.solution.clear();
        return result;
    }
    if (!ReplaysToSolved(start, result.solution)) {
        // Never reported: a solution the game does not accept is no solution.
        result.outcome = Outcome::Limit;
        result.solution.clear();
        return result;
    }
    // Counted from the letters that were replayed, not taken from the search: uldRR gives 5 moves
    // and, for its two capitals, 2 box moves.
    result.moves = static_cast<int>(result.solution.size());
    result.boxMoves = CountBoxMoves(result.solution);
    return result;
}

// Does not test for a solved start or one without a player: SolveCanonical comes here only after a
// solution of at least one move was found from the same start.
SolveResult Canonical(const GameState& start, int moves, const SolveOptions& options,
                      SearchClock& clock) {
    const Region region = FindRegion(start, options.pruning.frozenBoxes);
    const Layout layout = MakeLayout(start, region);
    if (!FitsFastSearch(layout))
        return SolveResult{.outcome = Outcome::Limit, .stop = Stop::Memory};
    const DeadBoxes dead = FindDeadBoxes(region, layout, options.pruning);
    return CanonicalSearch(region, layout, dead, moves, options, clock);
}

template <typename Run>
SolveResult Guarded(SearchClock& clock, const Run& run) {
    SolveResult result;
    try {
        result = run();
    } catch (const std::bad_alloc&) {
        result = SolveResult{.outcome = Outcome::Limit, .stop = Stop::OutOfMemory};
    } catch (const std::exception&) {
        // A thread that could not be started, or any other failure of the
        // library, ends the search as if the machine had run out.
        result = SolveResult{.outcome = Outcome::Limit, .stop = Stop::OutOfMemory};
    }
    result.explored.seconds = clock.Seconds();
    return result;
}

// Both searches' work, as one.
void AddExplored(const Progress& first, Progress& both) {
    both.states += first.states;
    both.expanded += first.expanded;
    both.seconds += first.seconds;
    // One pass runs after the other, so peaks of 300 and 200 bytes make 300, not 500. Depth, bound
    // and current memory stay those of the second pass.
    both.peakMemoryBytes = std::max(both.peakMemoryBytes, first.peakMemoryBytes);
    both.tableMoves += first.tableMoves;
    both.tableGrowthSeconds += first.tableGrowthSeconds;
}

}  // namespace

SolveResult Solve(const GameState& start, const SolveOptions& options) {
    SearchClock clock(options);
    return Guarded(clock, [&] { return Verified(start, Search(start, options, clock)); });
}

SolveResult SolveCanonical(const GameState& start, const SolveOptions& options) {
    SolveOptions asked = options;
    asked.objective = Objective::Moves;
    const SolveResult fewest = Solve(start, asked);
    if (fewest.outcome != Outcome::Solved || fewest.moves == 0) return fewest;
    // Only the time is shared between the passes; the state and memory limits apply to each in
    // full. Of 10 seconds, a first pass of 4 leaves 6, and one of 10.5 leaves 0.001, since zero
    // would mean no limit.
    asked.limits = LimitsAfter(asked.limits, fewest.explored.seconds);
    if (options.onProgress) {
        // One search to whoever watches: the pass's figures follow on.
        asked.onProgress = [&](const Progress& progress) {
            Progress both = progress;
            AddExplored(fewest.explored, both);
            options.onProgress(both);
        };
    }
    SearchClock clock(asked);
    SolveResult result = Guarded(
        clock, [&] { return Verified(start, Canonical(start, fewest.moves, asked, clock)); });
    AddExplored(fewest.explored, result.explored);
    return result;
}

}  // namespace kelvarin::solver
