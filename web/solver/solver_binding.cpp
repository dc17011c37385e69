// The solver for the page's Web Worker: an optimal solution from the
// position the page sends, within a time and a memory limit.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "../binding/js_values.h"
#include "model/game_state.h"
#include "solver/outcome_names.h"
#include "solver/solver.h"

namespace kelvarin::web {
namespace {

using emscripten::val;

// position: { board: 2500 cell codes, width, height, playerRow, playerCol };
// limits: { seconds, memoryBytes, quick }, quick asking for a solution soon
// rather than a proven one; onProgress(states, seconds) now and then.
val SolvePosition(val position, val limits, val onProgress) {
    const auto game = GameFromPosition(position);
    if (!game) return val::null();

    solver::SolveOptions options;
    options.threads = 1;
    options.limits = LimitsFromValue(limits);
    if (limits["quick"].isTrue()) options.objective = solver::Objective::Any;
    options.onProgress = ProgressReporter(onProgress);
    const solver::SolveResult result = solver::Solve(*game, options);

    val answer = val::object();
    answer.set("outcome", solver::OutcomeName(result.outcome));
    answer.set("stop", solver::StopName(result.stop));
    answer.set("solution", result.solution);
    answer.set("moves", result.moves);
    answer.set("optimal", result.optimal);
    answer.set("states", static_cast<double>(result.explored.states));
    answer.set("seconds", result.explored.seconds);
    return answer;
}

}  // namespace

EMSCRIPTEN_BINDINGS(kelvarin_solver) { emscripten::function("solvePosition", &SolvePosition); }

}  // namespace kelvarin::web
