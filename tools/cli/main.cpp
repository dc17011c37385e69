#include <CLI/CLI.hpp>

#include "commands.h"

namespace kelvarin::cli {
namespace {
int exitStatus = 0;
}

int ExitStatus() { return exitStatus; }
void SetExitStatus(int status) { exitStatus = status; }

}  // namespace kelvarin::cli

int main(int argc, char** argv) {
    CLI::App app{"kelvarin-cli: plays Kelvarin puzzles without a window"};
    app.require_subcommand(1);
    kelvarin::cli::AddRunCommand(app);
    kelvarin::cli::AddRenderCommand(app);
    kelvarin::cli::AddSolveCommand(app);
    kelvarin::cli::AddCheckCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kelvarin::cli::ExitUsage;
    }
    return kelvarin::cli::ExitStatus();
}
