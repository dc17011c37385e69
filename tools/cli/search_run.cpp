/*
 * Runs a solver search under the user's limits and puts its end into words and an exit status.
 * SearchWatch ties an interrupt flag and a progress line to the life of one object, and RunSearch
 * hands both to the solver along with the options. Callers then pass the result to StopText and
 * OutcomeStatus. SearchLimits is asked both when a search starts and when its stop is explained,
 * so the limits named are derived from the same options.
 */
#include "search_run.h"

#include <array>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "interrupt.h"
#include "progress_line.h"

namespace kelvarin::cli {
namespace {

constexpr double ProgressDelaySeconds = 1.0;
// Redraws at most this often, however often the search reports.
constexpr double ProgressIntervalSeconds = 0.2;

// Below 1024 the count is exact ("512 B"); above, it has one decimal. The first division already
// reaches KiB, so 3221225472 goes through 3145728 KiB and 3072 MiB to "3.0 GiB". The loop ends at
// TiB, the last unit, however large the value.
std::string Bytes(std::uint64_t bytes) {
    constexpr std::array<const char*, 4> units{"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    if (value < 1024) return std::to_string(bytes) + " B";
    std::size_t unit = 0;
    value /= 1024;
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value << " " << units[unit];
    return text.str();
}

std::string ProgressText(const solver::Progress& progress, bool informed) {
    // A report at zero seconds gets a rate of 0 instead of a division by zero.
    const double rate =
        progress.seconds > 0 ? static_cast<double>(progress.expanded) / progress.seconds : 0;
    // The informed search climbs from its bound at the start towards the
    // optimum: f against that bound shows how far it has come.
    const std::string cost = informed ? "f " + std::to_string(progress.depth) + " (bound " +
                                            std::to_string(progress.bound) + ")"
                                      : "depth " + std::to_string(progress.depth);
    return "searching: " + GroupedNumber(progress.states) + " positions, " + cost + ", " +
           GroupedNumber(static_cast<std::uint64_t>(rate)) + " positions/s, " +
           Bytes(progress.memoryBytes);
}

}  // namespace

// Members are destroyed in reverse order, so the progress line goes while the catcher is still in
// place.
struct SearchWatch::Parts {
    explicit Parts(bool informedSearch) : informed(informedSearch) {}
    InterruptCatcher catcher;
    ProgressLine line{ProgressDelaySeconds, ProgressIntervalSeconds};
    bool informed;
};

SearchWatch::SearchWatch(bool informed) : parts_(std::make_unique<Parts>(informed)) {}

// Defined here, where Parts is complete: the unique_ptr could not delete it from the header, which
// only declares it.
SearchWatch::~SearchWatch() = default;

// The pointer leads into parts_ and is valid only while this watch lives.
const std::atomic<bool>* SearchWatch::Cancel() const { return &parts_->catcher.Flag(); }

// The callback holds a plain pointer to the parts and must not be called once the watch is gone.
std::function<void(const solver::Progress&)> SearchWatch::OnProgress() {
    Parts* parts = parts_.get();
    return [parts](const solver::Progress& progress) {
        // The text is built only when the line is due, so that frequent reports cost little.
        if (parts->line.Due(progress.seconds))
            parts->line.Show(progress.seconds, ProgressText(progress, parts->informed));
    };
}

solver::SolveResult RunSearch(const GameState& game, const SolverOptions& options) {
    // Stays in scope until the solver returns, which keeps the cancel flag and the callback valid
    // for the whole search.
    SearchWatch watch(options.order == solver::SearchOrder::Informed);
    solver::SolveOptions search;
    search.objective = options.objective;
    search.order = options.order;
    search.limits = SearchLimits(options);
    search.threads = options.threads;
    search.onProgress = watch.OnProgress();
    search.cancel = watch.Cancel();
    return options.canonical ? solver::SolveCanonical(game, search) : solver::Solve(game, search);
}

std::string StopText(const solver::SolveResult& result, const SolverOptions& options) {
    return StopText(result.stop, result.explored.states, options);
}

std::string StopText(solver::Stop stop, std::uint64_t states, const SolverOptions& options) {
    const solver::Limits limits = SearchLimits(options);
    std::ostringstream text;
    text << "stopped without a verdict: ";
    switch (stop) {
        case solver::Stop::States:
            text << "the limit of " << GroupedNumber(limits.maxStates)
                 << " positions was reached (--max-states)";
            break;
        // An empty maxMemory means that the user set no limit, so the message explains where the
        // number came from as well as how to raise it.
        case solver::Stop::Memory:
            text << "the memory limit of " << Bytes(limits.maxMemoryBytes) << " was reached"
                 << (options.maxMemory.empty()
                         ? " (a quarter of the memory; raise it with --max-memory)"
                         : " (--max-memory)");
            break;
        case solver::Stop::OutOfMemory:
            text << "the system gave the search no more memory, below its limit of "
                 << Bytes(limits.maxMemoryBytes)
                 << " (a process limit such as ulimit -v, or the machine's own memory)";
            break;
        case solver::Stop::Time:
            text << "the time limit of " << limits.maxSeconds << " s was reached (--time-limit)";
            break;
        case solver::Stop::Cancelled:
            text << "interrupted";
            break;
        case solver::Stop::None:
            text << "the search ended early";
            break;
    }
    // Completes the sentence for every case above, as in "interrupted after 1,234 positions".
    text << " after " << GroupedNumber(states) << " positions";
    return text.str();
}

int OutcomeStatus(solver::Outcome outcome) {
    switch (outcome) {
        case solver::Outcome::Solved:
            return 0;
        case solver::Outcome::Unsolvable:
            return ExitUnsolvable;
        case solver::Outcome::Limit:
            return ExitLimit;
    }
    // Reached by a value that the switch does not name; it counts as a search without a verdict.
    return ExitLimit;
}

std::string GroupedNumber(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. In 1234567 that is at index 1 (six left) and index 4 (three left). The test for i
        // > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace kelvarin::cli
