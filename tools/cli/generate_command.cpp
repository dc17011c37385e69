/*
 * Adds the generate subcommand, which makes new puzzles and stores them in a folder. The parser
 * fills a shared GenerateOptions, and the callback passes a copy to Generate, which checks the
 * size text, the whole request and the output folder in that order, so that bad input ends the run
 * before the search. The search gets a progress callback, a time limit and a cancel flag, and its
 * puzzles are committed to the folder before they are listed. A run that falls short still stores
 * and lists what it made, then explains the shortfall on standard error.
 */
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands.h"
#include "generator/generator.h"
#include "generator/plan.h"
#include "interrupt.h"
#include "number_options.h"
#include "output_folder.h"
#include "progress_line.h"
#include "puzzle_index.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::cli {
namespace {

using Clock = std::chrono::steady_clock;

struct GenerateOptions {
    // Raw text from the command line; Generate splits it into the request's width and height,
    // while the parser writes the other request values in place.
    std::string size;
    generator::Request request;
    double timeLimit = 0;
    int threads = 0;
    std::string out;
    std::string avoid;
    bool json = false;
};

// The plans of the .kvn files in the folder, in name order; files the game
// would not read are left out.
std::vector<generator::Plan> PlansIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    // With an error code to fill, opening a folder that cannot be read gives an empty iterator
    // instead of an exception, and no plans come back.
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.path().extension() == ".kvn") files.push_back(entry.path());
    }
    // A directory is listed in no particular order, so sorting gives the generator the same list
    // on each run over the same files.
    std::sort(files.begin(), files.end());
    std::vector<generator::Plan> plans;
    auto game = std::make_unique<GameState>();
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // One GameState serves all the files, so the board is cleared before each parse. Otherwise
        // cells of an earlier puzzle could remain wherever the parser does not write.
        game->board.fill(Floor);
        if (ParsePuzzleText(*game, text) == PuzzleFileResult::Loaded)
            plans.push_back(generator::PlanOf(*game));
    }
    return plans;
}

// The number must use up the whole text: "10" gives 10, while "10a", "+10", an empty text and a
// number too large for an int give nothing. A minus sign is accepted, so "-5" gives -5.
std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH" in whole numbers; their range is the request's to judge.
bool ParseSize(std::string_view text, generator::Request& request) {
    // Splits at the first x, so "10x8" gives width 10 and height 8, while "10x8x3" fails because
    // "8x3" is not a number. The request is changed only once both halves have parsed.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = ParseNumber(text.substr(0, x));
    const auto height = ParseNumber(text.substr(x + 1));
    if (!width || !height) return false;
    request.width = *width;
    request.height = *height;
    return true;
}

// A few times a second: the puzzles found, the step, the best so far and,
// with a time limit, the time left.
class GenerateProgressLine {
  public:
    explicit GenerateProgressLine(double timeLimit) : timeLimit_(timeLimit) {}

    void Show(const generator::GenerateProgress& progress) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        // Leaves before the text is built, so a call that comes too soon costs little more than
        // reading the clock.
        if (!line_.Due(seconds)) return;
        std::string text = "found " + std::to_string(progress.found) + " of " +
                           std::to_string(progress.count) + ", step " +
                           std::to_string(progress.step) + "/" + std::to_string(progress.steps) +
                           ", best so far " + std::to_string(progress.bestMoves) + " moves";
        if (timeLimit_ > 0) {
            // Overrunning the limit shows 0 rather than a negative time, and fractions are
            // dropped: a limit of 60 after 12.5 seconds shows 47 s left.
            const double left = timeLimit_ - seconds;
            text += ", " + std::to_string(static_cast<int>(std::max(left, 0.0))) + " s left";
        }
        line_.Show(seconds, text);
    }

    void Clear() { line_.Clear(); }

  private:
    ProgressLine line_{0, 0.2};
    double timeLimit_;
    // Counts from construction, not from the first Show, so work done between building this object
    // and starting the search is taken off the time left on display.
    Clock::time_point start_ = Clock::now();
};

// The count is the number of puzzles asked for, not the number made. Commit and PuzzleIndex are
// given the same value, which the names need to agree after a short run.
void PrintTable(const std::vector<generator::GeneratedPuzzle>& puzzles, int count) {
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto& p = puzzles[i];
        std::cout << PuzzleFileName(static_cast<int>(i), count) << "  " << p.width << "x"
                  << p.height << "  " << p.moves << " moves  " << p.boxMoves << " box moves  "
                  << p.explored << " positions\n";
    }
}

// Names the first puzzle that is missing: with 3 made of 5 asked for, the message speaks of puzzle
// 4 of 5. Meant for a status other than Done, since with nothing missing that number would pass
// the count.
std::string Shortfall(const generator::GenerateResult& result, const GenerateOptions& options) {
    const int made = static_cast<int>(result.puzzles.size());
    const std::string part =
        "puzzle " + std::to_string(made + 1) + " of " + std::to_string(options.request.count);
    if (result.status == generator::GenerateStatus::TimeUp) {
        return "the time limit came before " + part + " was found";
    }
    if (result.status == generator::GenerateStatus::Cancelled) {
        return "interrupted before " + part + " was found";
    }
    // Comes before the move targets, because when no room could be proven solvable, asking for
    // fewer moves would not help; the advice is about room size and stored positions instead.
    if (result.positionLimit) {
        return part + " was not found: in " + std::to_string(generator::RunsPerPuzzle) +
               " runs no room was proven solvable, the rooms having more positions than a proof "
               "may store (--max-states; --start-states for the rooms a run starts from); try a "
               "smaller --size, fewer boxes, more --start-states or more --max-states";
    }
    const generator::Request& request = options.request;
    const bool boxMovesAsked = request.minBoxMoves > 0;
    // Every solution has a move, so the least moves go unsaid when only box moves were asked.
    std::vector<std::string> least;
    // One of the two conditions holds in every case, so least.front() below has an entry to read.
    // With 1 move and 5 box moves asked, the text says only "5 box moves"; with 40 and 5 it names
    // both.
    if (!boxMovesAsked || request.minMoves > 1) {
        least.push_back(std::to_string(request.minMoves) + " optimal moves");
    }
    if (boxMovesAsked) least.push_back(std::to_string(request.minBoxMoves) + " box moves");
    return part + " with at least " + least.front() + (least.size() > 1 ? " and " + least[1] : "") +
           " was not found in " + std::to_string(generator::RunsPerPuzzle) + " runs of " +
           std::to_string(generator::StepsFor(request)) + " steps; try fewer " +
           (least.size() > 1 ? "--min-moves or --min-box-moves"
            : boxMovesAsked  ? "--min-box-moves"
                             : "--min-moves") +
           ", fewer boxes, another --size or more --steps";
}

// Takes its own copy, because ParseSize writes the width and height into the request while the
// parsed options stay as they were.
void Generate(GenerateOptions options) {
    if (!ParseSize(options.size, options.request)) {
        std::cerr << "error: --size " << options.size << ": expected WIDTHxHEIGHT\n";
        return SetExitStatus(ExitUsage);
    }
    // Needs the width and height from ParseSize, so the two checks cannot change places.
    if (const std::string problem = generator::RequestProblem(options.request); !problem.empty()) {
        std::cerr << "error: " << problem << "\n";
        return SetExitStatus(ExitUsage);
    }
    OutputFolder folder;
    std::string error;
    // Done before the search, so that a folder that cannot be used is reported at once and not
    // after a long run.
    if (!folder.Prepare(options.out, error)) {
        std::cerr << "error: " << options.out << ": " << error << "\n";
        return SetExitStatus(ExitError);
    }
    // The control below points to this catcher's flag and its callback refers to the progress
    // line, so both must live until the search returns.
    const InterruptCatcher catcher({SIGINT, SIGTERM});
    GenerateProgressLine progress(options.timeLimit);
    generator::RunControl control;
    control.threads = options.threads > 0 ? options.threads
                                          : static_cast<int>(std::thread::hardware_concurrency());
    control.timeLimitSeconds = options.timeLimit;
    control.onProgress = [&](const generator::GenerateProgress& p) { progress.Show(p); };
    control.cancel = &catcher.Flag();
    const std::vector<generator::Plan> avoid =
        options.avoid.empty() ? std::vector<generator::Plan>{} : PlansIn(options.avoid);
    const generator::GenerateResult result = generator::Generate(options.request, control, avoid);
    // Takes the progress line away before the results or an error are printed, so that they do not
    // mix on the terminal.
    progress.Clear();
    // A run that made nothing leaves the folder as it was.
    if (!result.puzzles.empty() && !folder.Commit(result.puzzles, options.request.count, error)) {
        std::cerr << "error: " << options.out << ": " << error << "\n";
        // Returns before the listing, so puzzles that could not be stored are not shown as made.
        return SetExitStatus(ExitError);
    }
    if (options.json) {
        std::cout << PuzzleIndex(result.puzzles, options.request.count).dump() << "\n";
    } else {
        PrintTable(result.puzzles, options.request.count);
    }
    // The puzzles made are stored and listed by now. Only an interruption gives status 4; the time
    // limit and running out of steps both give 1, unlike in check, where a limit gives 4.
    if (result.status != generator::GenerateStatus::Done) {
        std::cerr << "error: " << Shortfall(result, options) << "\n";
        const bool cancelled = result.status == generator::GenerateStatus::Cancelled;
        SetExitStatus(cancelled ? ExitLimit : ExitError);
    }
}

}  // namespace

void AddGenerateCommand(CLI::App& app) {
    // The options below are bound to fields of this object, so it has to outlast this function;
    // the callback's copy of the pointer sees to that.
    auto options = std::make_shared<GenerateOptions>();
    auto& request = options->request;
    auto* command = app.add_subcommand(
        "generate", "make new puzzles, each with its optimal solution proven, into a folder");
    command->add_option("--size", options->size, "width x height, walls included, e.g. 10x10")
        ->required();
    // The request judges these numbers' ranges in its own words.
    const auto requestNumber = [&](const std::string& name, int& value,
                                   const std::string& description) {
        // The default shown in the help is read from the field itself, so changing it in Request
        // changes the help as well.
        command->add_option(name, value, description)
            ->transform(WholeNumber<int>())
            ->capture_default_str();
    };
    requestNumber("--marked", request.marked, "marked pairs (a large and a small box each)");
    requestNumber("--plain-large", request.plainLarge, "plain large boxes");
    requestNumber("--plain-small", request.plainSmall, "plain small boxes");
    requestNumber("--min-moves", request.minMoves, "least length of the optimal solution");
    requestNumber("--min-box-moves", request.minBoxMoves, "least box moves of a solution");
    requestNumber("--count", request.count, "number of puzzles");
    // Not added through requestNumber, which binds an int, while the seed is read as a 64-bit
    // number.
    command->add_option("--seed", request.seed, "seed of the random numbers")
        ->transform(WholeNumber<std::uint64_t>())
        ->capture_default_str();
    requestNumber("--steps", request.steps,
                  "improvement steps per puzzle (the search's budget; 0 for " +
                      std::to_string(generator::DefaultSteps) + ")");
    command
        ->add_option("--max-states", request.maxStates,
                     "box configurations one room may reach, and positions its rating may "
                     "store (0 for " +
                         std::to_string(generator::DefaultMaxStates) + ")")
        ->transform(WholeNumber<std::uint64_t>())
        ->capture_default_str();
    command
        ->add_option("--start-states", request.startStates,
                     "box configurations a random room may reach to start from (0 for " +
                         std::to_string(generator::DefaultStartStates) +
                         "; never more than --max-states)")
        ->transform(WholeNumber<std::uint64_t>())
        ->capture_default_str();
    // The parser itself refuses a share outside 0 to 1, as it does a branching outside 0 to 16
    // below, so Generate does not run and the exit status is that of a usage error.
    command
        ->add_option("--max-walking", request.maxWalking,
                     "largest walking share of the fewest-moves solution, as rate measures it")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    command
        ->add_option("--min-branching", request.minBranching,
                     "least branching, as rate measures it")
        ->check(CLI::Range(0.0, 16.0))
        ->capture_default_str();
    requestNumber("--chambers", request.chambers,
                  "build the room from N chambers (0 for none) that open onto a hall, the boxes "
                  "dealt out among them, each made as a room of its own with a share of "
                  "--max-states");
    // A missing folder is refused during parsing. Without the option the text stays empty, and
    // Generate then hands the search an empty list.
    command
        ->add_option("--avoid", options->avoid,
                     "a folder of .kvn puzzles none of the new ones may be a near copy of "
                     "(plan similarity 0.8 or more under the 8 turns and mirrors)")
        ->check(CLI::ExistingDirectory);
    command
        ->add_option("--time-limit", options->timeLimit,
                     "stop after this many seconds, keeping what was found (0: no limit); "
                     "a search cut short depends on the machine's speed")
        ->transform(Seconds(true))
        ->capture_default_str();
    command->add_option("--threads", options->threads, "threads to search with (0: every core)")
        ->transform(WholeNumber(0, MaxThreads))
        ->capture_default_str();
    // RefuseStrayEmptyArguments lets an empty argument through as an option's value, so an empty
    // folder name has to be refused here.
    command
        ->add_option("--out", options->out,
                     "folder for the puzzle files and index.json, replaced whole once they are "
                     "written")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                return text.empty() ? "the value must not be empty" : "";
            },
            ""));
    command->add_flag("--json", options->json, "print index.json's content as one JSON object");
    command->footer(
        "Exit status: 0 every puzzle made; 1 an error, or a puzzle not found in the steps or "
        "the time limit; 2 a usage error; 4 interrupted by Ctrl+C. A run that stops early keeps "
        "the puzzles it made; one that made none leaves --out as it was.");
    // Runs while the command line is parsed; RunCommandLine reads the status that Generate leaves
    // behind once parsing returns.
    command->callback([options] { Generate(*options); });
}

}  // namespace kelvarin::cli
