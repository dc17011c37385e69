#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "commands.h"
#include "model/game_state.h"
#include "solver/solver.h"
#include "solver_options.h"

namespace kelvarin::cli {

// Searches from the game's position with the user's limits. While it runs
// for more than a second and standard error is a terminal, a progress line
// stands there, erased at the end; an interrupt (Ctrl+C) stops the search
// as a limit does.
solver::SolveResult RunSearch(const GameState& game, const SolverOptions& options);

// What RunSearch gives a search, for other long work: while it lives an
// interrupt sets Cancel() and OnProgress() draws the progress line (that
// of an informed search when `informed`).
class SearchWatch {
  public:
    explicit SearchWatch(bool informed = false);
    ~SearchWatch();
    SearchWatch(const SearchWatch&) = delete;
    SearchWatch& operator=(const SearchWatch&) = delete;

    const std::atomic<bool>* Cancel() const;
    std::function<void(const solver::Progress&)> OnProgress();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Why a search stopped, for people: which limit, and the option that sets it.
std::string StopText(const solver::SolveResult& result, const SolverOptions& options);
std::string StopText(solver::Stop stop, std::uint64_t states, const SolverOptions& options);

// The exit status of a search's outcome: 0, ExitUnsolvable or ExitLimit.
int OutcomeStatus(solver::Outcome outcome);

// 1234567 as "1,234,567".
std::string GroupedNumber(std::uint64_t value);

}  // namespace kelvarin::cli
