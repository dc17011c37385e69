#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"

namespace kelvarin::fuzz {
namespace {

// Thrown once the whole line is parsed and checked, before the work.
struct Parsed {};

// The program's command line that stops where the work would begin: the
// top command's first step after parsing comes before any subcommand's.
class ParseOnly : public CLI::App {
  public:
    using CLI::App::App;

  private:
    void pre_callback() override { throw Parsed{}; }
};

// Built once: the options cost more to make than ten lines cost to parse,
// and each parse starts by clearing the last one's results. What a parse
// leaves in the options' variables only the work reads.
ParseOnly& Program() {
    static ParseOnly app{cli::ProgramDescription};
    static const bool added = (cli::AddCommands(app), true);
    (void)added;
    return app;
}

// Every subcommand and option an argument can name, taken from the
// program's own command line, so that a subcommand added to it is fuzzed
// too.
void CollectNames(const CLI::App& app, std::vector<std::string>& names) {
    if (!app.get_name().empty()) names.push_back(app.get_name());
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    for (const CLI::App* sub : app.get_subcommands({})) CollectNames(*sub, names);
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        CollectNames(Program(), found);
        return found;
    }();
    return names;
}

// The arguments, split at every byte 0 (no argument can hold one). An
// argument of the byte 1 and one more byte N is name N from 1 of the
// program's own subcommands and options; any other is itself.
inline constexpr char NameMark = '\x01';

std::vector<std::string> ReadArguments(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments{"kelvarin-cli"};
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string_view argument = bytes.substr(start, end - start);
        if (argument.size() == 2 && argument[0] == NameMark) {
            const auto& names = Names();
            const auto number = static_cast<std::size_t>(static_cast<unsigned char>(argument[1]));
            arguments.emplace_back(names[(number - 1) % names.size()]);
        } else {
            arguments.emplace_back(argument);
        }
        start = end + 1;
    }
    return arguments;
}

}  // namespace

int CliOptions(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = ReadArguments(data, size);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    ParseOnly& app = Program();
    std::ostringstream out, err;
    int status = 0;
    bool parsed = false;
    try {
        status = cli::RunCommandLine(app, static_cast<int>(argv.size()), argv.data(), out, err);
    } catch (const Parsed&) {
        parsed = true;
    }

    // A command line is parsed for exactly one subcommand's work, asks for
    // help, or is refused as a usage error with a reason; nothing else can
    // come of it, and no work has begun.
    FUZZ_CHECK(cli::ExitStatus() == 0);
    if (parsed) {
        FUZZ_CHECK(app.get_subcommands().size() == 1);
        FUZZ_CHECK(out.str().empty() && err.str().empty());
    } else if (status == 0) {
        FUZZ_CHECK(!out.str().empty() && err.str().empty());
    } else {
        FUZZ_CHECK(status == cli::ExitUsage);
        FUZZ_CHECK(!err.str().empty());
    }
    return 0;
}

}  // namespace kelvarin::fuzz
