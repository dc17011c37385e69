#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "commands.h"

namespace kelvarin::cli {
namespace {

int exitStatus = 0;

// A full disk or a closed file shows only once the output is flushed, so
// the status is settled after that.
int AfterFlushingOutput(int status, std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return status;
    err << "error: standard output cannot be written: " << std::strerror(errno) << "\n";
    return ExitError;
}

const CLI::App* Subcommand(const CLI::App& app, std::string_view name) {
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (!sub->get_name().empty() && sub->get_name() == name) return sub;
    }
    return nullptr;
}

// Whether the argument names an option that takes the next argument as
// its value, whatever it holds: "--out", "-o", or "--out=" with nothing
// after the sign, as the parser reads them.
bool TakesTheNextArgument(const CLI::App& command, std::string_view argument) {
    std::string name;
    if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        const std::size_t sign = argument.find('=');
        if (sign != std::string_view::npos && sign + 1 < argument.size()) return false;
        name = argument.substr(0, sign);
    } else if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
        name = argument;
    } else {
        return false;
    }
    const CLI::Option* option = command.get_option_no_throw(name);
    return option != nullptr && option->get_items_expected_min() > 0;
}

// The parser takes an empty argument for the name of an option group, all
// of which are nameless, and then loops for ever on an option the group
// does not have ("run '' -x"); or it swallows the argument unnoticed. An
// empty argument means something only as an option's value, so any other
// is refused before the parser sees it.
void RefuseStrayEmptyArguments(const CLI::App& app, int argc, const char* const* argv) {
    const CLI::App* command = &app;
    bool positionalOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.empty()) {
            throw CLI::ValidationError("argument " + std::to_string(i),
                                       "it is empty, and only an option's value can be");
        }
        if (positionalOnly) continue;
        if (argument == "--") {
            positionalOnly = true;
        } else if (const CLI::App* sub = command == &app ? Subcommand(app, argument) : nullptr) {
            command = sub;
        } else if (TakesTheNextArgument(*command, argument)) {
            ++i;
        }
    }
}

}  // namespace

int ExitStatus() { return exitStatus; }
void SetExitStatus(int status) { exitStatus = status; }

void AddCommands(CLI::App& app) {
    app.require_subcommand(1);
    AddRunCommand(app);
    AddRenderCommand(app);
    AddSolveCommand(app);
    AddCheckCommand(app);
    AddRateCommand(app);
    AddGenerateCommand(app);
}

int RunCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                   std::ostream& err) {
    try {
        RefuseStrayEmptyArguments(app, argc, argv);
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return AfterFlushingOutput(app.exit(e, out, err), out, err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return ExitUsage;
    }
    return AfterFlushingOutput(ExitStatus(), out, err);
}

}  // namespace kelvarin::cli
