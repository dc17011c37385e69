#pragma once

#include <CLI/CLI.hpp>

namespace kelvarin::cli {

// Exit statuses: 0 done, 1 an error such as a missing file, 2 a usage error,
// 3 a puzzle proven unsolvable, 4 work stopped by a limit or by Ctrl+C
// before it was done.
inline constexpr int ExitError = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitUnsolvable = 3;
inline constexpr int ExitLimit = 4;

void AddRunCommand(CLI::App& app);
void AddRenderCommand(CLI::App& app);
void AddSolveCommand(CLI::App& app);
void AddCheckCommand(CLI::App& app);
void AddRateCommand(CLI::App& app);
void AddGenerateCommand(CLI::App& app);

// The status the chosen subcommand left for main to return.
int ExitStatus();
void SetExitStatus(int status);

}  // namespace kelvarin::cli
