#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) { return kelvarin::test::ReadWholeFile(path); }

fs::path TempDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("kelvarin_generate_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

CliResult RunCli(const std::string& arguments) {
    const fs::path errFile = TempDir("stderr.txt");
    const kelvarin::test::ShellResult run =
        kelvarin::test::RunShell(kelvarin::test::CliCommand(arguments) + " 2>" + errFile.string());
    CliResult result{run.status, run.out, ReadFile(errFile)};
    fs::remove(errFile);
    return result;
}

const std::string kRequest = "generate --size 7x6 --marked 2 --count 3 --steps 6";

TEST(CliGenerate, SameFilesWhateverTheThreadsAndEachSolutionReplays) {
    const fs::path one = TempDir("one");
    const fs::path many = TempDir("many");
    const CliResult first = RunCli(kRequest + " --seed 5 --threads 1 --out " + one.string());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");  // no progress line when standard error is no terminal
    ASSERT_EQ(RunCli(kRequest + " --seed 5 --threads 6 --json --out " + many.string()).status, 0);
    for (const char* name : {"01.kvn", "02.kvn", "03.kvn", "index.json"}) {
        EXPECT_FALSE(ReadFile(one / name).empty()) << name;
        EXPECT_EQ(ReadFile(one / name), ReadFile(many / name)) << name;
    }

    const auto index = nlohmann::json::parse(ReadFile(one / "index.json"));
    ASSERT_EQ(index["puzzles"].size(), 3u);
    for (const auto& entry : index["puzzles"]) {
        const std::string file = (one / entry["name"].get<std::string>()).string();
        const std::string solution = entry["solution"];
        EXPECT_EQ(entry["width"], 7);
        EXPECT_EQ(entry["height"], 6);
        const CliResult run = RunCli("run --file " + file + " --script " + solution + " --json");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto game = nlohmann::json::parse(run.out);
        EXPECT_EQ(game["solved"], true) << file;
        EXPECT_EQ(game["historyLength"], entry["moves"]) << file;
    }
    fs::remove_all(one);
    fs::remove_all(many);
}

TEST(CliGenerate, ADifferentSeedGivesDifferentFiles) {
    const fs::path a = TempDir("a");
    const fs::path b = TempDir("b");
    ASSERT_EQ(RunCli(kRequest + " --seed 5 --out " + a.string()).status, 0);
    ASSERT_EQ(RunCli(kRequest + " --seed 6 --out " + b.string()).status, 0);
    for (const char* name : {"01.kvn", "02.kvn", "03.kvn"}) {
        EXPECT_NE(ReadFile(a / name), ReadFile(b / name)) << name;
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(CliGenerate, RefusesImpossibleRequestsAsUsageErrors) {
    struct Case {
        std::string options;
        std::string message;
    };
    const Case cases[] = {
        {"--size 2x8", "error: the size 2x8 is out of range: width and height are 3 to 50\n"},
        {"--size 60x10", "error: the size 60x10 is out of range: width and height are 3 to 50\n"},
        {"--size ten", "error: --size ten: expected WIDTHxHEIGHT\n"},
        {"--size 4x4 --marked 2",
         "error: 4 boxes and the player do not fit in the 4 squares inside the walls of a 4x4 "
         "puzzle\n"},
        {"--size 8x8 --marked 0", "error: a puzzle needs at least one marked pair\n"},
        {"--size 6x6 --marked 1073741824 --plain-small 1073741824",
         "error: 3221225472 boxes and the player do not fit in the 16 squares inside the walls of "
         "a 6x6 puzzle\n"},
    };
    const fs::path out = TempDir("refused");
    for (const Case& c : cases) {
        const CliResult result = RunCli("generate " + c.options + " --out " + out.string());
        EXPECT_EQ(result.status, 2) << c.options;
        EXPECT_EQ(result.err, c.message) << c.options;
        EXPECT_EQ(result.out, "") << c.options;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST(CliGenerate, ReportsAPuzzleItCouldNotFind) {
    const fs::path out = TempDir("notfound");
    const CliResult result =
        RunCli("generate --size 5x5 --marked 1 --min-moves 500 --steps 3 --out " + out.string());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        "error: puzzle 1 of 1 with at least 500 optimal moves was not found in 3 runs of 3 steps; "
        "try "
        "fewer --min-moves, fewer boxes, another --size or more --steps\n");
    fs::remove_all(out);
}

// The time limit stops a search whose steps would take far longer; what
// it has found by then is kept.
TEST(CliGenerate, TheTimeLimitStopsTheSearch) {
    const fs::path out = TempDir("timed");
    const auto start = std::chrono::steady_clock::now();
    const CliResult result = RunCli(
        "generate --size 12x12 --marked 3 --steps 1000000 --time-limit 2 --threads 4 --out " +
        out.string());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    if (result.status == 0) {
        EXPECT_FALSE(ReadFile(out / "01.kvn").empty());
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "error: the time limit came before puzzle 1 of 1 was found\n");
    }
    EXPECT_TRUE(fs::exists(out / "index.json"));
    fs::remove_all(out);
}

}  // namespace
