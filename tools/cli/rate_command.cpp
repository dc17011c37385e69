/*
 * Adds the `rate` subcommand, which sets up a puzzle, has the rating library search it and prints
 * the measures as text or as one JSON object. AddRateCommand ties the command line to a shared
 * options struct, and the parser then calls Rate, which goes from the setup through the search to
 * ResultJson or PrintMeasures. The exit status is set whether the puzzle is refused or searched.
 * The reason a search stopped at a limit goes to standard error, apart from the results.
 */
#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "commands.h"
#include "measures_json.h"
#include "puzzle_options.h"
#include "rating/rating.h"
#include "search_run.h"
#include "solver/outcome_names.h"
#include "solver_options.h"

namespace kelvarin::cli {
namespace {

struct RateCommandOptions {
    PuzzleOptions puzzle;
    SolverOptions solver;
    bool json = false;
};

// Rate writes the same seven keys, in the same order, for a puzzle it refuses. A key added here
// belongs there too, so that a reader finds one shape of object either way.
nlohmann::ordered_json ResultJson(const rating::RateResult& result) {
    const bool solved = result.outcome == solver::Outcome::Solved;
    nlohmann::ordered_json json;
    json["accepted"] = true;
    json["reason"] = nullptr;
    json["outcome"] = solver::OutcomeName(result.outcome);
    // Measures and solution hold a value only after a solved outcome; otherwise they are null,
    // while states and seconds still tell how much work was done.
    json["measures"] = solved ? MeasuresJson(result.measures) : nullptr;
    json["solution"] = solved ? nlohmann::ordered_json(result.solution) : nullptr;
    json["states"] = result.explored.states;
    json["seconds"] = result.explored.seconds;
    return json;
}

// Takes a fraction of 1 and rounds to a whole percent: 0.256 becomes "26%", and 0.004 becomes
// "0%", so "0%" does not mean none at all.
std::string Percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << share * 100 << "%";
    return text.str();
}

// Fixed(2, 1) gives "2.0". The stream of its own keeps std::cout's number format unchanged.
std::string Fixed(double value, int places) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(places) << value;
    return text.str();
}

// Expects the measures of a solved puzzle. A negative nearDeadEnd means that none was found within
// NearDeadEndMoves, while 0 still counts as reachable. The grade is worked out from the score
// here, so the two printed values agree.
void PrintMeasures(const rating::Measures& m) {
    std::cout << "moves: " << m.moves << " at the fewest, " << Percent(m.walkingShare)
              << " of them walking\n"
              << "box moves: " << m.boxMoves << " at the fewest, " << Percent(m.plainBoxShare)
              << " carrying a plain box, " << m.boxEntries << " into and " << m.boxExits
              << " out of a large box\n"
              << "configurations: " << GroupedNumber(m.solvableConfigurations) << " solvable of "
              << GroupedNumber(m.configurations) << ", branching " << Fixed(m.branching, 2) << "\n"
              << "decisions: " << Fixed(m.nonLosingPerDecision, 2) << " non-losing box moves each, "
              << Percent(m.oneOptionShare) << " with only one, " << Percent(m.losingShare)
              << " of the options losing\n"
              << "dead end: "
              << (m.nearDeadEnd >= 0
                      ? "reachable in " + std::to_string(m.nearDeadEnd) + " moves"
                      : "none within " + std::to_string(rating::NearDeadEndMoves) + " moves")
              << "\n"
              << "room: " << Percent(m.floorShare) << " floor, " << Percent(m.corridorShare)
              << " of it one-wide, " << Fixed(m.boxesPer10Floor, 1)
              << " boxes per 10 floor squares, " << m.wallLines << " rows or columns all wall\n"
              << "grade: " << rating::GradeName(rating::GradeOf(m.score)) << " (score "
              << Fixed(m.score, 1) << ")\n";
}

void Rate(const RateCommandOptions& options) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    std::string reason;
    // SetUpPuzzle rather than PlayPuzzle: no script is run, and the reason comes back as text,
    // which the JSON object needs, instead of going straight to standard error.
    if (!SetUpPuzzle(options.puzzle, *game, shell, reason)) {
        if (options.json) {
            nlohmann::ordered_json json;
            json["accepted"] = false;
            json["reason"] = reason;
            for (const char* key : {"outcome", "measures", "solution", "states", "seconds"})
                json[key] = nullptr;
            std::cout << json.dump() << "\n";
        } else {
            std::cerr << "kelvarin-cli: " << reason << "\n";
        }
        return SetExitStatus(ExitError);
    }
    // Must outlive the call to rating::Rate, because the progress callback and the cancel flag
    // both point into it. Made without `informed`, it shows a depth in the progress line, not f
    // and a bound.
    SearchWatch watch;
    rating::RateOptions rate;
    rate.limits = SearchLimits(options.solver);
    rate.threads = options.solver.threads;
    rate.onProgress = watch.OnProgress();
    rate.cancel = watch.Cancel();
    const rating::RateResult result = rating::Rate(*game, rate);
    if (options.json) {
        std::cout << ResultJson(result).dump() << "\n";
    } else if (result.outcome == solver::Outcome::Solved) {
        PrintMeasures(result.measures);
    } else if (result.outcome == solver::Outcome::Unsolvable) {
        std::cout << "unsolvable: no reachable position is solved\n";
    }
    // Printed with --json too: standard error keeps the reason out of the object on standard
    // output.
    if (result.outcome == solver::Outcome::Limit)
        std::cerr << "kelvarin-cli: "
                  << StopText(result.stop, result.explored.states, options.solver) << "\n";
    SetExitStatus(OutcomeStatus(result.outcome));
}

}  // namespace

void AddRateCommand(CLI::App& app) {
    // The parser writes into this struct after this function has returned. The copy of the pointer
    // in the callback keeps it alive until then.
    auto options = std::make_shared<RateCommandOptions>();
    // The value that stays when --threads is not given. The description of --threads below states
    // this default, so the two have to change together.
    options->solver.threads = 1;
    auto* rate = app.add_subcommand(
        "rate",
        "measure how a puzzle plays (its optimal solutions, walking, branching, decisions, dead "
        "ends, plain boxes, room) and grade it; exit status 0 rated, 1 unreadable, "
        "3 unsolvable, 4 unknown within the limits");
    AddPuzzleSourceOptions(*rate, options->puzzle);
    AddSolverLimitOptions(*rate, options->solver);
    // get_option throws when the option does not exist, so the shared limit options have to be
    // added before their descriptions are replaced.
    rate->get_option("--max-states")
        ->description(
            "stop after storing this many box configurations, then as many positions in each "
            "search for the fewest moves (default: no limit)");
    rate->get_option("--threads")
        ->description(
            "threads for the configurations' distances to solved and the fewest-moves search, 0 "
            "for every core (default 1; any number gives the same measures)");
    rate->add_flag("--json", options->json, "print the measures as one JSON object");
    rate->callback([options] { Rate(*options); });
}

}  // namespace kelvarin::cli
