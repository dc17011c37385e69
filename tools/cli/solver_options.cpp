/*
 * Registers the solver's command-line options on a CLI11 command and turns the parsed values into
 * solver::Limits. The Add functions bind the options to fields of the caller's SolverOptions by
 * reference, so that object must live at least until the command line has been parsed;
 * SearchLimits is for afterwards. The memory size stays text in between: its validator and
 * SearchLimits both read it with ParseMemorySize, so what passes the check also converts.
 */
#include "solver_options.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <limits>

#include "number_options.h"

namespace kelvarin::cli {
namespace {

// The shift is the power of two the letter stands for: 10 multiplies by 1024.
struct SizeSuffix {
    char letter;
    int shift;
};

// Letters must be upper case here, because SuffixShift derives the lower-case form from them.
constexpr std::array<SizeSuffix, 4> kSuffixes{{{'K', 10}, {'M', 20}, {'G', 30}, {'T', 40}}};

// No suffix gives a shift of 0, plain bytes, while an unknown one gives nullopt. Two letters such
// as "KB" are refused by their length.
std::optional<int> SuffixShift(std::string_view suffix) {
    if (suffix.empty()) return 0;
    if (suffix.size() != 1) return std::nullopt;
    for (const SizeSuffix& s : kSuffixes) {
        if (suffix[0] == s.letter || suffix[0] == s.letter - 'A' + 'a') return s.shift;
    }
    return std::nullopt;
}

CLI::Validator MemorySizeValidator() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            // To CLI11 an empty string means the text is valid; any other string is the error it
            // shows.
            if (ParseMemorySize(text)) return {};
            return "expected a size in bytes above 0, with K, M, G or T for powers of 1024";
        },
        "SIZE");
}

}  // namespace

std::optional<std::uint64_t> ParseMemorySize(std::string_view text) {
    std::uint64_t value = 0;
    // from_chars skips no spaces and stops at the first character that is no digit, so the rest is
    // the suffix. "512M" gives 512 and "M", a shift of 20, and 536870912 bytes.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits sets the error as well, so it is refused rather than cut
    // short.
    if (error != std::errc{} || end == text.data() || value == 0) return std::nullopt;
    const auto shift = SuffixShift(text.substr(static_cast<std::size_t>(end - text.data())));
    if (!shift) return std::nullopt;
    // Refuses a size whose high bits the shift would drop. For T the greatest value is 2^24 - 1,
    // so "16777215T" passes and "16777216T" does not.
    if (value > (std::numeric_limits<std::uint64_t>::max() >> *shift)) return std::nullopt;
    return value << *shift;
}

std::uint64_t DefaultMemoryLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell; the limit is then 1 GiB.
    if (pages <= 0 || pageSize <= 0) return std::uint64_t{1} << 30;
    // Widened before multiplying, so the product does not depend on the width of long. 4194304
    // pages of 4096 bytes are 16 GiB and give a limit of 4 GiB.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4;
}

void AddSolverLimitOptions(CLI::App& command, SolverOptions& options) {
    command
        .add_option("--max-states", options.maxStates,
                    "stop after storing this many positions (default: no limit)")
        ->transform(WholeNumber<std::uint64_t>(1));
    // A check leaves the text as typed, so maxMemory keeps "4G" and an empty string still means
    // that the option was not given.
    command
        .add_option("--max-memory", options.maxMemory,
                    "stop before the search's tables use more, e.g. 512M or 4G "
                    "(default: a quarter of the physical memory)")
        ->check(MemorySizeValidator());
    command
        .add_option("--time-limit", options.timeLimit,
                    "stop after this many seconds (default: no limit)")
        ->transform(Seconds(false));
    command
        .add_option("--threads", options.threads,
                    "threads to search with; 0 for every core (default)")
        ->transform(WholeNumber(0, MaxThreads));
}

void AddObjectiveOption(CLI::App& command, SolverOptions& options) {
    command
        .add_option_function<std::string>(
            "--objective",
            [&options](const std::string& name) {
                // CLI11 runs the check before this callback, so the last branch is reached only by
                // "moves" and "canonical". Both search for fewest moves and differ in the flag
                // alone.
                options.objective = name == "boxes" ? solver::Objective::Boxes
                                    : name == "any" ? solver::Objective::Any
                                                    : solver::Objective::Moves;
                options.canonical = name == "canonical";
            },
            "moves: fewest moves (default); canonical: the puzzle's own fewest-moves solution, "
            "the same whatever the threads (the most box moves, then the first by letters in "
            "the order u d l r U D L R N S W E); boxes: fewest box moves, then fewest moves; "
            "any: a solution soon, not proven optimal, for puzzles too large to prove")
        ->check(CLI::IsMember({"moves", "canonical", "boxes", "any"}));
}

void AddSearchOrderOption(CLI::App& command, SolverOptions& options) {
    command
        .add_option_function<std::string>(
            "--search",
            [&options](const std::string& name) {
                // The check admits two names, so anything but "bfs" is "astar" here.
                options.order =
                    name == "bfs" ? solver::SearchOrder::Blind : solver::SearchOrder::Informed;
            },
            "astar: cheapest cost plus a proven bound on the rest first (default); bfs: "
            "breadth first, every position nearer than the optimum")
        ->check(CLI::IsMember({"astar", "bfs"}));
}

solver::Limits SearchLimits(const SolverOptions& options) {
    solver::Limits limits;
    limits.maxStates = options.maxStates;
    // The dereference relies on the option's check having accepted the text. Code that fills
    // maxMemory by other means must put a size there that ParseMemorySize takes, or leave it
    // empty.
    limits.maxMemoryBytes =
        options.maxMemory.empty() ? DefaultMemoryLimit() : *ParseMemorySize(options.maxMemory);
    limits.maxSeconds = options.timeLimit;
    return limits;
}

}  // namespace kelvarin::cli
