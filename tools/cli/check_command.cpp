/*
 * Adds the check subcommand, which loads one puzzle, counts its boxes, tests its walls and
 * searches for a solution, then reports as text or as JSON. The parser's callback runs Check,
 * which sets up the game, has Examine fill a PuzzleReport and passes that to one of two printers.
 * The verdict is not stored in the report but derived from it, so the JSON and the exit status
 * cannot disagree. The outcome leaves through SetExitStatus.
 */
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "commands.h"
#include "model/completion.h"
#include "puzzle_options.h"
#include "puzzles/puzzle_facts.h"
#include "search_run.h"
#include "solver_options.h"

namespace kelvarin::cli {
namespace {

struct CheckOptions {
    PuzzleOptions puzzle;
    SolverOptions solver;
    bool json = false;
};

// What an author needs to know of a puzzle that loads.
struct PuzzleReport {
    BoxCounts boxes;
    bool playerCanLeave = false;
    bool startsSolved = false;
    // None when counting the boxes already proves the puzzle unsolvable.
    std::optional<solver::SolveResult> search;
};

enum class Verdict { Solvable, Unsolvable, Unknown };

// A report without a search counts as unsolvable, because Examine leaves the search out only when
// the box counts already rule a solution out.
Verdict VerdictOf(const PuzzleReport& report) {
    if (!report.search) return Verdict::Unsolvable;
    switch (report.search->outcome) {
        case solver::Outcome::Solved:
            return Verdict::Solvable;
        case solver::Outcome::Unsolvable:
            return Verdict::Unsolvable;
        case solver::Outcome::Limit:
            return Verdict::Unknown;
    }
    // An outcome outside the cases above reads as unknown, so nothing is called solved or
    // unsolvable without proof.
    return Verdict::Unknown;
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Solvable:
            return "solvable";
        case Verdict::Unsolvable:
            return "unsolvable";
        case Verdict::Unknown:
            return "unknown";
    }
    return "unknown";
}

// Solvable gives 0, unsolvable 3 and unknown 4, as the subcommand's help text promises.
int VerdictStatus(Verdict verdict) {
    switch (verdict) {
        case Verdict::Solvable:
            return 0;
        case Verdict::Unsolvable:
            return ExitUnsolvable;
        case Verdict::Unknown:
            return ExitLimit;
    }
    return ExitLimit;
}

PuzzleReport Examine(const GameState& game, const SolverOptions& options) {
    PuzzleReport report;
    report.boxes = CountBoxes(game);
    report.playerCanLeave = PlayerCanLeaveRectangle(game);
    report.startsSolved = IsSolved(game) == 1;
    // VerdictOf and PrintVerdict both read an empty search as proof that the puzzle is unsolvable,
    // so it must not be left empty for another reason, such as skipping a slow search.
    if (!TooManyMarkedSmallBoxes(report.boxes)) report.search = RunSearch(game, options);
    return report;
}

std::string PuzzleName(const PuzzleOptions& options) {
    return options.file.empty() ? "built-in puzzle " + std::to_string(options.builtin)
                                : options.file;
}

// Gives JSON null unless the verdict is solvable, so that the move count of a search stopped by
// its limit cannot be taken for an answer.
template <typename T>
nlohmann::ordered_json SolvedOnly(const PuzzleReport& report, T value) {
    if (VerdictOf(report) != Verdict::Solvable) return nullptr;
    return value;
}

// Writes the same keys in the same order as RejectedJson, so a key added to one belongs in the
// other too.
nlohmann::ordered_json ReportJson(const GameState& game, const PuzzleReport& report) {
    nlohmann::ordered_json json;
    json["accepted"] = true;
    json["reason"] = nullptr;
    json["width"] = game.width;
    json["height"] = game.height;
    json["playerRow"] = game.playerRow;
    json["playerCol"] = game.playerCol;
    json["boxes"] = {{"large", report.boxes.large},
                     {"markedLarge", report.boxes.markedLarge},
                     {"small", report.boxes.small},
                     {"markedSmall", report.boxes.markedSmall}};
    json["playerCanLeave"] = report.playerCanLeave;
    json["startsSolved"] = report.startsSolved;
    json["tooManyMarkedSmall"] = TooManyMarkedSmallBoxes(report.boxes);
    json["verdict"] = VerdictName(VerdictOf(report));
    // Gives the reference below something to bind to when no search ran. Its values stay out of
    // the output, since each line that reads them writes null in that case.
    const solver::SolveResult none;
    const solver::SolveResult& search = report.search ? *report.search : none;
    json["moves"] = SolvedOnly(report, search.moves);
    json["boxMoves"] = SolvedOnly(report, search.boxMoves);
    json["solution"] = SolvedOnly(report, search.solution);
    // Unlike the moves, these are written whenever a search ran, so a search that hit its limit
    // still shows how far it got.
    json["states"] = report.search ? nlohmann::ordered_json(search.explored.states) : nullptr;
    json["seconds"] = report.search ? nlohmann::ordered_json(search.explored.seconds) : nullptr;
    return json;
}

nlohmann::ordered_json RejectedJson(const std::string& reason) {
    nlohmann::ordered_json json;
    json["accepted"] = false;
    json["reason"] = reason;
    for (const char* key :
         {"width", "height", "playerRow", "playerCol", "boxes", "playerCanLeave", "startsSolved",
          "tooManyMarkedSmall", "verdict", "moves", "boxMoves", "solution", "states", "seconds"})
        json[key] = nullptr;
    return json;
}

void PrintVerdict(const PuzzleReport& report, const SolverOptions& options) {
    std::cout << "verdict: ";
    // The counts alone settled the verdict, so there are no positions or seconds to print and the
    // last line is left out.
    if (!report.search) {
        std::cout << "unsolvable: a marked large box holds one small box at most\n";
        return;
    }
    const solver::SolveResult& search = *report.search;
    switch (search.outcome) {
        case solver::Outcome::Solved:
            std::cout << "solvable in " << search.moves << " moves at the fewest ("
                      << search.boxMoves << " of them box moves)\n";
            break;
        case solver::Outcome::Unsolvable:
            std::cout << "unsolvable: no reachable position is solved\n";
            break;
        case solver::Outcome::Limit:
            std::cout << "unknown: " << StopText(search, options) << "\n";
            break;
    }
    // The fixed format and the precision stay set on std::cout, so a floating-point number printed
    // after this would also show three decimals, 0.5 as 0.500.
    std::cout << "positions: " << GroupedNumber(search.explored.states) << " in " << std::fixed
              << std::setprecision(3) << search.explored.seconds << " s\n";
}

void PrintReport(const GameState& game, const PuzzleReport& report, const SolverOptions& options) {
    const BoxCounts& boxes = report.boxes;
    std::cout << "reader: accepted\n"
              << "size: " << game.width << " x " << game.height << ", player at row "
              << game.playerRow << ", column " << game.playerCol << "\n"
              << "boxes: " << boxes.large << " large, " << boxes.markedLarge << " marked large, "
              << boxes.small << " small, " << boxes.markedSmall << " marked small\n"
              << "walls: "
              << (report.playerCanLeave ? "open: the player can walk out of the puzzle's rectangle"
                                        : "closed around the player")
              << "\nstarts solved: " << (report.startsSolved ? "yes" : "no") << "\n";
    if (TooManyMarkedSmallBoxes(boxes)) {
        std::cout << "marked boxes: more marked small boxes (" << boxes.markedSmall
                  << ") than marked large boxes (" << boxes.markedLarge << ")\n";
    }
    PrintVerdict(report, options);
}

void Check(const CheckOptions& options) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    std::string reason;
    // Printed in text mode only, so that with --json standard output holds a single JSON object.
    if (!options.json) std::cout << "puzzle: " << PuzzleName(options.puzzle) << "\n";
    // A rejected puzzle is still a report and goes to standard output in either form, but the
    // status is 1 and no search is made.
    if (!SetUpPuzzle(options.puzzle, *game, shell, reason)) {
        if (options.json) {
            std::cout << RejectedJson(reason).dump() << "\n";
        } else {
            std::cout << "reader: not accepted: " << reason << "\n";
        }
        return SetExitStatus(ExitError);
    }
    const PuzzleReport report = Examine(*game, options.solver);
    if (options.json) {
        std::cout << ReportJson(*game, report).dump() << "\n";
    } else {
        PrintReport(*game, report, options.solver);
    }
    // Unknown comes only from a search that ran, so report.search holds a value where it is read
    // below. The reason goes to standard error, which leaves the JSON output whole.
    const Verdict verdict = VerdictOf(report);
    if (verdict == Verdict::Unknown)
        std::cerr << "kelvarin-cli: " << StopText(*report.search, options.solver) << "\n";
    SetExitStatus(VerdictStatus(verdict));
}

}  // namespace

void AddCheckCommand(CLI::App& app) {
    // The callback runs during parsing, after this function has returned. Its copy of the shared
    // pointer keeps alive the object that the parser writes the options into.
    auto options = std::make_shared<CheckOptions>();
    auto* check = app.add_subcommand(
        "check",
        "report what a puzzle author needs to know: whether the file loads, its boxes and walls, "
        "and whether it can be solved; exit status 0 solvable, 1 unreadable, 3 unsolvable, "
        "4 unknown within the limits");
    AddPuzzleSourceOptions(*check, options->puzzle);
    AddSearchOrderOption(*check, options->solver);
    AddSolverLimitOptions(*check, options->solver);
    check->add_flag("--json", options->json, "print the report as one JSON object");
    check->callback([options] { Check(*options); });
}

}  // namespace kelvarin::cli
