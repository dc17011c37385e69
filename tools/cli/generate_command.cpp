#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "commands.h"
#include "generator/generator.h"
#include "puzzle_index.h"

namespace kelvarin::cli {
namespace {

using Clock = std::chrono::steady_clock;

struct GenerateOptions {
    std::string size;
    generator::Request request;
    double timeLimit = 0;
    int threads = 0;
    std::string out;
    bool json = false;
};

std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH" in whole numbers; their range is the request's to judge.
bool ParseSize(std::string_view text, generator::Request& request) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = ParseNumber(text.substr(0, x));
    const auto height = ParseNumber(text.substr(x + 1));
    if (!width || !height) return false;
    request.width = *width;
    request.height = *height;
    return true;
}

// One line, rewritten in place, a few times a second.
class ProgressLine {
  public:
    ProgressLine(double timeLimit) : shown_(::isatty(STDERR_FILENO)), timeLimit_(timeLimit) {}

    void Show(const generator::GenerateProgress& progress) {
        if (!shown_) return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        std::string line = "\rfound " + std::to_string(progress.found) + " of " +
                           std::to_string(progress.count) + ", step " +
                           std::to_string(progress.step) + "/" + std::to_string(progress.steps) +
                           ", best so far " + std::to_string(progress.bestMoves) + " moves";
        if (timeLimit_ > 0) {
            const double left = timeLimit_ - std::chrono::duration<double>(now - start_).count();
            line += ", " + std::to_string(static_cast<int>(std::max(left, 0.0))) + " s left";
        }
        std::cerr << line << "\x1b[K" << std::flush;
        dirty_ = true;
    }

    void Clear() {
        if (dirty_) std::cerr << "\r\x1b[K" << std::flush;
    }

  private:
    bool shown_;
    double timeLimit_;
    bool dirty_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_{};
};

void PrintTable(const std::vector<generator::GeneratedPuzzle>& puzzles, int count) {
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto& p = puzzles[i];
        std::cout << PuzzleFileName(static_cast<int>(i), count) << "  " << p.width << "x"
                  << p.height << "  " << p.moves << " moves  " << p.boxMoves << " box moves  "
                  << p.explored << " positions\n";
    }
}

std::string Shortfall(const generator::GenerateResult& result, const GenerateOptions& options) {
    const int made = static_cast<int>(result.puzzles.size());
    const std::string part =
        "puzzle " + std::to_string(made + 1) + " of " + std::to_string(options.request.count);
    if (result.status == generator::GenerateStatus::TimeUp) {
        return "the time limit came before " + part + " was found";
    }
    return part + " with at least " + std::to_string(options.request.minMoves) +
           " optimal moves was not found in " + std::to_string(generator::RunsPerPuzzle) +
           " runs of " + std::to_string(generator::StepsFor(options.request)) +
           " steps; try fewer --min-moves, fewer boxes, another --size or more --steps";
}

void Generate(GenerateOptions options) {
    if (!ParseSize(options.size, options.request)) {
        std::cerr << "error: --size " << options.size << ": expected WIDTHxHEIGHT\n";
        return SetExitStatus(ExitUsage);
    }
    if (const std::string problem = generator::RequestProblem(options.request); !problem.empty()) {
        std::cerr << "error: " << problem << "\n";
        return SetExitStatus(ExitUsage);
    }
    ProgressLine progress(options.timeLimit);
    generator::RunControl control;
    control.threads = options.threads > 0 ? options.threads
                                          : static_cast<int>(std::thread::hardware_concurrency());
    control.timeLimitSeconds = options.timeLimit;
    control.onProgress = [&](const generator::GenerateProgress& p) { progress.Show(p); };
    const generator::GenerateResult result = generator::Generate(options.request, control);
    progress.Clear();
    std::string error;
    if (!WritePuzzles(options.out, result.puzzles, options.request.count, error)) {
        std::cerr << "error: " << error << "\n";
        return SetExitStatus(ExitError);
    }
    if (options.json) {
        std::cout << PuzzleIndex(result.puzzles, options.request.count).dump() << "\n";
    } else {
        PrintTable(result.puzzles, options.request.count);
    }
    if (result.status != generator::GenerateStatus::Done) {
        std::cerr << "error: " << Shortfall(result, options) << "\n";
        SetExitStatus(ExitError);
    }
}

}  // namespace

void AddGenerateCommand(CLI::App& app) {
    auto options = std::make_shared<GenerateOptions>();
    auto& request = options->request;
    auto* command = app.add_subcommand(
        "generate", "make new puzzles, each with its optimal solution proven, into a folder");
    command->add_option("--size", options->size, "width x height, walls included, e.g. 10x10")
        ->required();
    command->add_option("--marked", request.marked, "marked pairs (a large and a small box each)")
        ->capture_default_str();
    command->add_option("--plain-large", request.plainLarge, "plain large boxes")
        ->capture_default_str();
    command->add_option("--plain-small", request.plainSmall, "plain small boxes")
        ->capture_default_str();
    command->add_option("--min-moves", request.minMoves, "least length of the optimal solution")
        ->capture_default_str();
    command->add_option("--count", request.count, "number of puzzles")->capture_default_str();
    command->add_option("--seed", request.seed, "seed of the random numbers")
        ->capture_default_str();
    command
        ->add_option("--steps", request.steps,
                     "improvement steps per puzzle (the search's budget; 0 picks by size)")
        ->capture_default_str();
    command
        ->add_option("--max-states", request.maxStates,
                     "positions one proof may store (0 picks by size)")
        ->capture_default_str();
    command
        ->add_option("--time-limit", options->timeLimit,
                     "stop after this many seconds, keeping what was found (0: no limit); "
                     "a search cut short depends on the machine's speed")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command->add_option("--threads", options->threads, "threads to search with (0: every core)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command->add_option("--out", options->out, "folder for the puzzle files and index.json")
        ->required();
    command->add_flag("--json", options->json, "print index.json's content as one JSON object");
    command->callback([options] { Generate(*options); });
}

}  // namespace kelvarin::cli
