// kelvarin-cli's command line as the option parser reads it.

#include <gtest/gtest.h>

#include <string>

#include "cli_process.h"

namespace {

// An empty argument is an option's value or nothing: elsewhere the parser
// would take it for a nameless option group and, before an option the
// group does not have, loop for ever; each line ends within the time limit.
TEST(CliCommandLine, AnEmptyArgumentIsOnlyAnOptionsValue) {
    struct Case {
        std::string arguments;
        int status;
        std::string reason;
    };
    const Case cases[] = {
        {"run '' -x", 2, "argument 2: it is empty, and only an option's value can be"},
        {"solve --builtin 1 '' --bogus", 2, "argument 4: it is empty"},
        {"check '' --file=a.kvn", 2, "argument 2: it is empty"},
        {"run --builtin 1 ''", 2, "argument 4: it is empty"},
        {"run --builtin 1 -- ''", 2, "argument 5: it is empty"},
        {"'' run --builtin 1", 2, "argument 1: it is empty"},
        {"run --builtin 1 --script ''", 0, ""},
        {"run --builtin 1 --script= '' --json", 0, ""},
        {"run --builtin 1 --script --json ''", 2, "argument 6: it is empty"},
        {"render --builtin 1 --out ''", 2, "--out: the value must not be empty"},
    };
    for (const Case& c : cases) {
        const kelvarin::test::ShellResult run = kelvarin::test::RunShell(
            "timeout 10 " + kelvarin::test::CliCommand(c.arguments) + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.arguments << ": " << run.out;
    }
}

}  // namespace
