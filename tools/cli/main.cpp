#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "commands.h"

namespace kelvarin::cli {
namespace {
int exitStatus = 0;
}

int ExitStatus() { return exitStatus; }
void SetExitStatus(int status) { exitStatus = status; }

// A full disk or a closed file shows only once the output is flushed, so
// the status is settled after that.
int AfterFlushingOutput(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "error: standard output cannot be written: " << std::strerror(errno) << "\n";
    return ExitError;
}

}  // namespace kelvarin::cli

int main(int argc, char** argv) {
    CLI::App app{"kelvarin-cli: plays Kelvarin puzzles without a window"};
    app.require_subcommand(1);
    kelvarin::cli::AddRunCommand(app);
    kelvarin::cli::AddRenderCommand(app);
    kelvarin::cli::AddSolveCommand(app);
    kelvarin::cli::AddCheckCommand(app);
    kelvarin::cli::AddRateCommand(app);
    kelvarin::cli::AddGenerateCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return kelvarin::cli::AfterFlushingOutput(app.exit(e));
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kelvarin::cli::ExitUsage;
    }
    return kelvarin::cli::AfterFlushingOutput(kelvarin::cli::ExitStatus());
}
