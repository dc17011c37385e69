// The rating for the editor's Web Worker: how a puzzle plays, measured by
// the rating the generator and kelvarin-cli rate use, within the limits the
// page gives.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "../js_values.h"
#include "model/game_state.h"
#include "rating/rating.h"
#include "solver/outcome_names.h"

namespace kelvarin::web {
namespace {

using emscripten::val;

val MeasuresValue(const rating::Measures& m) {
    val result = val::object();
    result.set("moves", m.moves);
    result.set("boxMoves", m.boxMoves);
    result.set("walkingShare", m.walkingShare);
    // JavaScript numbers are doubles, so a count is exact up to 2^53 and may be rounded beyond it.
    result.set("configurations", static_cast<double>(m.configurations));
    result.set("solvableConfigurations", static_cast<double>(m.solvableConfigurations));
    result.set("branching", m.branching);
    result.set("nonLosingPerDecision", m.nonLosingPerDecision);
    result.set("oneOptionShare", m.oneOptionShare);
    result.set("losingShare", m.losingShare);
    // A negative value stands for no reading and reaches the page as null, which keeps 0 as a real
    // reading.
    result.set("nearDeadEnd", m.nearDeadEnd >= 0 ? val(m.nearDeadEnd) : val::null());
    result.set("plainBoxShare", m.plainBoxShare);
    result.set("boxEntries", m.boxEntries);
    result.set("boxExits", m.boxExits);
    result.set("floorShare", m.floorShare);
    result.set("corridorShare", m.corridorShare);
    result.set("boxesPer10Floor", m.boxesPer10Floor);
    result.set("wallLines", m.wallLines);
    result.set("score", m.score);
    // The grade is worked out here from the same score that is sent, so the two always agree.
    result.set("grade", std::string(rating::GradeName(rating::GradeOf(m.score))));
    return result;
}

// position: { board: 2500 cell codes, width, height, playerRow, playerCol };
// limits: { seconds, memoryBytes }; onProgress(states, seconds) now and then.
val RatePosition(val position, val limits, val onProgress) {
    // A board of the wrong length gives null in place of an answer object, so the caller has to
    // test for that before reading a field.
    const auto game = GameFromPosition(position);
    if (!game) return val::null();

    rating::RateOptions options;
    options.threads = 1;
    options.limits = LimitsFromValue(limits);
    // The reporter only refers to onProgress, a parameter of this call, so options must not be
    // kept beyond it.
    options.onProgress = ProgressReporter(onProgress);
    const rating::RateResult result = rating::Rate(*game, options);

    val answer = val::object();
    answer.set("outcome", solver::OutcomeName(result.outcome));
    answer.set("stop", solver::StopName(result.stop));
    // Any outcome but Solved gives null here, while the other fields are set either way.
    answer.set("measures", result.outcome == solver::Outcome::Solved
                               ? MeasuresValue(result.measures)
                               : val::null());
    answer.set("nearDeadEndMoves", rating::NearDeadEndMoves);
    answer.set("states", static_cast<double>(result.explored.states));
    answer.set("seconds", result.explored.seconds);
    return answer;
}

}  // namespace

// Embind registers the function as the module starts; the quoted name is the one JavaScript calls,
// so changing it breaks the callers.
EMSCRIPTEN_BINDINGS(kelvarin_rating) { emscripten::function("ratePosition", &RatePosition); }

}  // namespace kelvarin::web
