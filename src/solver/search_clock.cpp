/*
 * Tells a running search whether it must stop, and passes its figures to the progress callback on
 * the way. The start time is taken once, at construction, and both the reported seconds and the
 * time limit are measured from it. The options are held by reference and must outlive the clock.
 */
#include "solver/search_clock.h"

#include <limits>

namespace kelvarin::solver {
namespace {

constexpr std::chrono::milliseconds kReportInterval{250};

}  // namespace

SearchClock::SearchClock(const SolveOptions& options)
    : options_(options), start_(Clock::now()), nextReport_(start_ + kReportInterval) {}

double SearchClock::Seconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

bool SearchClock::Cancelled() const {
    return options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed);
}

std::uint64_t SearchClock::MemoryBudget() const {
    const std::uint64_t limit = options_.limits.maxMemoryBytes;
    return limit == 0 ? std::numeric_limits<std::uint64_t>::max() : limit;
}

Stop SearchClock::Check(const Progress& progress) {
    const Clock::time_point now = Clock::now();
    if (options_.onProgress && now >= nextReport_) {
        Progress report = progress;
        report.seconds = std::chrono::duration<double>(now - start_).count();
        options_.onProgress(report);
        // Counted from now, not from the time that was due, so a late check gives one report and
        // no burst.
        nextReport_ = now + kReportInterval;
    }
    const Limits& limits = options_.limits;
    // Asked after the callback, so a cancel set inside it counts at once.
    if (Cancelled()) return Stop::Cancelled;
    if (limits.maxStates != 0 && progress.states > limits.maxStates) return Stop::States;
    if (progress.memoryBytes > MemoryBudget()) return Stop::Memory;
    if (limits.maxSeconds > 0 &&
        std::chrono::duration<double>(now - start_).count() >= limits.maxSeconds) {
        return Stop::Time;
    }
    return Stop::None;
}

}  // namespace kelvarin::solver
