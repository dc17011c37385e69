#pragma once

#include <chrono>

#include "solver/solver.h"

namespace kelvarin::solver {

// Watches the limits, the cancel flag and the time for one search, and
// calls the progress callback a few times a second. Used on the calling
// thread only.
class SearchClock {
  public:
    explicit SearchClock(const SolveOptions& options);

    // Records the figures and answers the reason to stop, if any.
    Stop Check(const Progress& progress);

    // The memory limit, or the largest figure when there is none.
    std::uint64_t MemoryBudget() const;
    bool Cancelled() const;
    double Seconds() const;

  private:
    using Clock = std::chrono::steady_clock;
    const SolveOptions& options_;
    Clock::time_point start_;
    Clock::time_point nextReport_;
};

}  // namespace kelvarin::solver
