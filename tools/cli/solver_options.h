#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "solver/solver.h"

namespace kelvarin::cli {

// The limits of a search as the user gives them; unset ones take defaults
// that leave the rest of the machine usable.
struct SolverOptions {
    solver::Objective objective = solver::Objective::Moves;
    bool canonical = false;  // the puzzle's own fewest-moves solution (SolveCanonical)
    solver::SearchOrder order = solver::SearchOrder::Informed;
    std::uint64_t maxStates = 0;
    std::string maxMemory;
    double timeLimit = 0;
    int threads = 0;
};

// --max-states, --max-memory, --time-limit and --threads.
void AddSolverLimitOptions(CLI::App& command, SolverOptions& options);
// --objective.
void AddObjectiveOption(CLI::App& command, SolverOptions& options);
// --search.
void AddSearchOrderOption(CLI::App& command, SolverOptions& options);

// "4096", "512K", "512M", "4G", "1T" (powers of 1024, either case) in bytes.
std::optional<std::uint64_t> ParseMemorySize(std::string_view text);

// A quarter of the physical memory.
std::uint64_t DefaultMemoryLimit();

solver::Limits SearchLimits(const SolverOptions& options);

}  // namespace kelvarin::cli
