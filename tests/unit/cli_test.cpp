/*
 * Runs the command line program through the shell and checks what it prints and how it exits.
 * RunCli builds the command and keeps the exit status and standard output; RunJson adds --json,
 * expects status 0 and parses the output. Tests that need input files write them under TempPath,
 * pass the paths as arguments and remove them afterwards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_process.h"

namespace {

struct CliResult {
    int status;
    std::string out;
};

// The arguments go into a shell line as they stand, so a script with characters such as < needs
// its own quotes. Error text is thrown away, which leaves out with standard output alone.
CliResult RunCli(const std::string& arguments) {
    const kelvarin::test::ShellResult run =
        kelvarin::test::RunShell(kelvarin::test::CliCommand(arguments) + " 2>/dev/null");
    return {run.status, run.out};
}

nlohmann::json RunJson(const std::string& arguments) {
    const CliResult result = RunCli(arguments + " --json");
    EXPECT_EQ(result.status, 0) << arguments;
    // With exceptions turned off, output that is not JSON gives a discarded value instead of
    // throwing.
    return nlohmann::json::parse(result.out, nullptr, false);
}

// The process id keeps test processes running at the same time off each other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kelvarin_cli_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

TEST(CliRun, SolvesPuzzleOneAndPrintsTheGame) {
    const nlohmann::json game = RunJson("run --builtin 1 --script uldrr");
    // The script is all lowercase, so the capitals come from the game's own record of the moves.
    EXPECT_EQ(game["history"], "uldRR");
    EXPECT_EQ(game["solved"], true);
    EXPECT_EQ(game["historyPosition"], 5);
    EXPECT_EQ(game["historyLength"], 5);
    EXPECT_EQ(game["playerRow"], 2);
    EXPECT_EQ(game["playerCol"], 3);
    EXPECT_EQ(game["width"], 5);
    EXPECT_EQ(game["height"], 5);
    // The board is 50 by 50 even for this 5 by 5 puzzle; column 5, read below, is the first one
    // outside it. A wrong size ends the test here, before the indexing.
    ASSERT_EQ(game["board"].size(), 50u);
    EXPECT_EQ(game["board"][2].size(), 50u);
    EXPECT_EQ(game["board"][2][3], 27);
    EXPECT_EQ(game["board"][0][5], 2);
    const std::string keys[] = {"width",     "height",          "playerRow",
                                "playerCol", "historyPosition", "historyLength",
                                "history",   "solved",          "board"};
    std::size_t i = 0;
    // The ordered type keeps the keys as printed; plain json would sort them by name and hide
    // their order.
    const auto ordered = nlohmann::ordered_json::parse(RunCli("run --builtin 1 --json").out);
    for (const auto& item : ordered.items()) {
        EXPECT_EQ(item.key(), keys[i++]);
    }
}

TEST(CliRun, HistoryShowsRecordedLettersAfterUndo) {
    const nlohmann::json game = RunJson("run --builtin 1 --script 'uldrr<<<'");
    EXPECT_EQ(game["history"], "uldRR");
    // Five moves less three undone leave position 2, while the history keeps all five letters.
    EXPECT_EQ(game["historyPosition"], 2);
    EXPECT_EQ(game["solved"], false);
}

TEST(CliRun, ReadsPuzzleAndScriptFilesAndReloadsTheFile) {
    const std::string puzzle = TempPath("p.kvn");
    const std::string script = TempPath("s.txt");
    // Carriage returns and a last row without a line end are both part of the test, so the file is
    // written in binary. The temporary stream closes at the end of the statement, before the
    // program reads the file.
    std::ofstream(puzzle, std::ios::binary) << "#####\r\n#@ H#\r\n#####";
    std::ofstream(script, std::ios::binary) << "rr\n";
    nlohmann::json game = RunJson("run --file " + puzzle + " --script-file " + script);
    EXPECT_EQ(game["history"], "r");
    EXPECT_EQ(game["board"][1][2], 1);
    game = RunJson("run --file " + puzzle + " --script 'r~'");
    EXPECT_EQ(game["historyLength"], 0);
    EXPECT_EQ(game["playerCol"], 1);
    std::filesystem::remove(puzzle);
    std::filesystem::remove(script);
}

TEST(CliRun, ReportsErrorsAndUsage) {
    const std::string noPlayer = TempPath("none.kvn");
    std::ofstream(noPlayer) << "###\n";
    struct Case {
        std::string arguments;
        int status;
    };
    // Status 2 is for a bad command line, 1 for a file that cannot be opened or has no player, and
    // 0 for help.
    const Case cases[] = {
        {"run --builtin 0", 2},
        {"run --builtin 19", 2},
        {"run --builtin x", 2},
        {"run", 2},
        {"run --builtin 1 --file x.kvn", 2},
        {"run --builtin 1 --bogus", 2},
        {"", 2},
        {"run --file /nonexistent/x.kvn", 1},
        {"run --file " + noPlayer, 1},
        {"run --builtin 1 --script-file /nonexistent/s.txt", 1},
        {"run --help", 0},
        {"--help", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RunCli(c.arguments).status, c.status) << c.arguments;
    std::filesystem::remove(noPlayer);
}

}  // namespace
