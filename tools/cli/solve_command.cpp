/*
 * Adds the `solve` subcommand, which plays a script on a puzzle and searches for a solution from
 * the position the script leaves. SolvePuzzle takes the game from PlayPuzzle to RunSearch, then
 * gives the result to ResultJson or PrintResult. The outcome also decides the exit status, so a
 * caller can tell solved, unsolvable and stopped apart without reading the output.
 */
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "puzzle_options.h"
#include "search_run.h"
#include "solver/outcome_names.h"
#include "solver_options.h"

namespace kelvarin::cli {
namespace {

struct SolveCommandOptions {
    PuzzleOptions puzzle;
    SolverOptions solver;
    bool json = false;
};

// The keys are the same for every outcome; what has no value is null. "states" and "stored" carry
// the same number.
nlohmann::ordered_json ResultJson(const solver::SolveResult& result, const SolverOptions& options) {
    const bool solved = result.outcome == solver::Outcome::Solved;
    nlohmann::ordered_json json;
    json["outcome"] = solver::OutcomeName(result.outcome);
    // The explicit JSON value gives both branches of the conditional one type, so that nullptr
    // becomes a JSON null. The three lines below do the same.
    json["moves"] = solved ? nlohmann::ordered_json(result.moves) : nullptr;
    json["boxMoves"] = solved ? nlohmann::ordered_json(result.boxMoves) : nullptr;
    json["solution"] = solved ? nlohmann::ordered_json(result.solution) : nullptr;
    json["optimal"] = solved ? nlohmann::ordered_json(result.optimal) : nullptr;
    json["states"] = result.explored.states;
    // The lower bound on the cost at the start, where the search is
    // informed and the start is not proven hopeless: no number bounds the
    // cost of no solution, as none gives its moves.
    const bool bounded = options.order == solver::SearchOrder::Informed &&
                         result.explored.bound != solver::kNoSolutionBound;
    json["bound"] = bounded ? nlohmann::ordered_json(result.explored.bound) : nullptr;
    json["expanded"] = result.explored.expanded;
    json["stored"] = result.explored.states;
    json["seconds"] = result.explored.seconds;
    return json;
}

const char* ObjectiveText(solver::Objective objective) {
    return objective == solver::Objective::Boxes ? "fewest box moves, then fewest moves"
                                                 : "fewest moves";
}

// For a stop at a limit this prints just that there is no verdict; SolvePuzzle adds which limit it
// was on standard error. The positions and the time follow for every outcome, as the search did
// that work in any case.
void PrintResult(const solver::SolveResult& result, solver::Objective objective) {
    switch (result.outcome) {
        case solver::Outcome::Solved:
            // A solved outcome with an empty solution means that the start needs no moves, so
            // words stand in place of a blank line.
            std::cout << "solution: "
                      << (result.solution.empty() ? "(none needed: the position is solved)"
                                                  : result.solution)
                      << "\nmoves: " << result.moves << "\nbox moves: " << result.boxMoves << "\n"
                      << (result.optimal ? std::string("optimal for: ") + ObjectiveText(objective)
                                         : std::string("not proven optimal"))
                      << "\n";
            break;
        case solver::Outcome::Unsolvable:
            std::cout << "unsolvable: no position reachable from here is solved\n";
            break;
        case solver::Outcome::Limit:
            std::cout << "no verdict: the search stopped at a limit\n";
            break;
    }
    // std::fixed and the precision stay set on std::cout. The time is the last number SolvePuzzle
    // prints there, so nothing after it is affected.
    std::cout << "positions: " << GroupedNumber(result.explored.states) << "\ntime: " << std::fixed
              << std::setprecision(3) << result.explored.seconds << " s\n";
}

void SolvePuzzle(const SolveCommandOptions& options) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    // A failure in the puzzle or the script file has already been printed by PlayPuzzle, to
    // standard error and as plain text even with --json.
    if (!PlayPuzzle(options.puzzle, *game, shell)) return SetExitStatus(ExitError);
    const solver::SolveResult result = RunSearch(*game, options.solver);
    if (options.json) {
        std::cout << ResultJson(result, options.solver).dump() << "\n";
    } else {
        PrintResult(result, options.solver.objective);
    }
    // Written after the result and to standard error, so with --json standard output still holds
    // one object and nothing else.
    if (result.outcome == solver::Outcome::Limit)
        std::cerr << "kelvarin-cli: " << StopText(result, options.solver) << "\n";
    SetExitStatus(OutcomeStatus(result.outcome));
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    // The option calls below keep references into this struct and fill it during parsing, after
    // this function has ended. The callback's copy of the pointer keeps it alive for that.
    auto options = std::make_shared<SolveCommandOptions>();
    auto* solve = app.add_subcommand(
        "solve",
        "set a puzzle up, run a script on it and find an optimal solution from there; exit "
        "status 0 solved, 3 unsolvable, 4 stopped by a limit");
    AddPuzzleOptions(*solve, options->puzzle);
    AddObjectiveOption(*solve, options->solver);
    AddSearchOrderOption(*solve, options->solver);
    AddSolverLimitOptions(*solve, options->solver);
    solve->add_flag("--json", options->json, "print the result as one JSON object");
    // CLI11 runs this once the subcommand's options are parsed and checked, so SolvePuzzle sees
    // their final values.
    solve->callback([options] { SolvePuzzle(*options); });
}

}  // namespace kelvarin::cli
