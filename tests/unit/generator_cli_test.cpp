#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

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

const std::string kRequest = "generate --size 6x6 --marked 1 --plain-small 1 --count 3 --steps 6";
// Quick to make, a puzzle in a few milliseconds.
const std::string kSmall = "generate --size 6x6 --marked 1 --steps 2";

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
        EXPECT_EQ(entry["width"], 6);
        EXPECT_EQ(entry["height"], 6);
        // The index holds what rate measures of the file.
        const CliResult rate = RunCli("rate --file " + file + " --json");
        ASSERT_EQ(rate.status, 0) << rate.err;
        const auto rated = nlohmann::json::parse(rate.out);
        EXPECT_EQ(rated["measures"], entry["measures"]) << file;
        EXPECT_EQ(rated["measures"]["grade"], entry["grade"]) << file;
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
    struct Case {
        std::string options;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--min-moves 500",
         "error: puzzle 1 of 1 with at least 500 optimal moves was not found in 3 runs of 3 "
         "steps; try fewer --min-moves, fewer boxes, another --size or more --steps\n"},
        {"--min-box-moves 200",
         "error: puzzle 1 of 1 with at least 200 box moves was not found in 3 runs of 3 steps; "
         "try fewer --min-box-moves, fewer boxes, another --size or more --steps\n"},
        {"--min-moves 300 --min-box-moves 200",
         "error: puzzle 1 of 1 with at least 300 optimal moves and 200 box moves was not found in "
         "3 runs of 3 steps; try fewer --min-moves or --min-box-moves, fewer boxes, another --size "
         "or more --steps\n"},
    };
    for (const Case& c : cases) {
        const fs::path out = TempDir("notfound");
        const CliResult result = RunCli("generate --size 5x5 --marked 1 " + c.options +
                                        " --steps 3 --out " + out.string());
        EXPECT_EQ(result.status, 1) << c.options;
        EXPECT_EQ(result.err, c.message) << c.options;
        fs::remove_all(out);
    }
}

// Rooms too large to prove within the position limit are reported as
// such, not as too few moves.
TEST(CliGenerate, ReportsThePositionLimitThatStoppedIt) {
    const fs::path out = TempDir("positions");
    const CliResult result =
        RunCli("generate --size 8x8 --steps 1 --max-states 2 --out " + out.string());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "error: puzzle 1 of 1 was not found: in 3 runs no room was proven solvable, the "
              "rooms having more positions than a proof may store (--max-states; --start-states "
              "for the rooms a run starts from); try a smaller --size, fewer boxes, more "
              "--start-states or more --max-states\n");
    EXPECT_FALSE(fs::exists(out));
}

// The time limit stops a search whose steps would take far longer; what
// it has found by then is kept.
TEST(CliGenerate, TheTimeLimitStopsTheSearch) {
    const fs::path out = TempDir("timed");
    const auto start = std::chrono::steady_clock::now();
    const CliResult result = RunCli(
        "generate --size 12x12 --marked 3 --steps 1000000 --time-limit 2 --threads 4 --out " +
        out.string());
    // Without the limit the steps would take hours; the bound leaves room
    // for a loaded machine and the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(300));
    if (result.status == 0) {
        EXPECT_FALSE(ReadFile(out / "01.kvn").empty());
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "error: the time limit came before puzzle 1 of 1 was found\n");
    }
    // A run that made nothing leaves no folder.
    EXPECT_EQ(fs::exists(out / "index.json"), result.status == 0);
    fs::remove_all(out);
}

// A limit too far off to count is no limit: the puzzle is made.
TEST(CliGenerate, AHugeTimeLimitIsNoLimit) {
    const fs::path out = TempDir("huge");
    for (const char* limit : {"1e10", "1e308", "1e400", "inf"}) {
        const CliResult result =
            RunCli(kSmall + " --count 1 --time-limit " + limit + " --out " + out.string());
        EXPECT_EQ(result.status, 0) << limit << ": " << result.err;
        EXPECT_FALSE(ReadFile(out / "01.kvn").empty()) << limit;
    }
    fs::remove_all(out);
}

// Leading zeros are decimal, not octal.
TEST(CliGenerate, NumbersAreDecimal) {
    const fs::path ten = TempDir("ten");
    const fs::path zeroTen = TempDir("zero_ten");
    ASSERT_EQ(RunCli(kSmall + " --seed 10 --json --out " + ten.string()).status, 0);
    ASSERT_EQ(RunCli(kSmall + " --seed 010 --count 001 --json --out " + zeroTen.string()).status,
              0);
    EXPECT_EQ(ReadFile(ten / "index.json"), ReadFile(zeroTen / "index.json"));
    fs::remove_all(ten);
    fs::remove_all(zeroTen);
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder holds index.json and exactly the files it lists; answers how many.
std::size_t ExpectFilesMatchIndex(const fs::path& folder) {
    const auto index = nlohmann::json::parse(ReadFile(folder / "index.json"));
    std::vector<std::string> listed{"index.json"};
    for (const auto& entry : index["puzzles"]) {
        listed.push_back(entry["name"]);
        EXPECT_FALSE(ReadFile(folder / listed.back()).empty()) << listed.back();
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(Names(folder), listed);
    return listed.size() - 1;
}

// The folder's files by name, their contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : Names(folder)) files[name] = ReadFile(folder / name);
    return files;
}

// The folder is replaced whole once a run is done: a failed run leaves it
// as it was, a run that makes fewer puzzles leaves none of the old ones,
// and nothing is left beside it.
TEST(CliGenerate, TheFolderIsReplacedOnlyByAWholeRun) {
    const fs::path parent = TempDir("replaced");
    const fs::path out = parent / "keep";
    ASSERT_EQ(RunCli(kSmall + " --count 3 --out " + out.string()).status, 0);
    const auto before = Snapshot(out);
    EXPECT_EQ(before.size(), 4u);

    const CliResult failed = RunCli(kSmall + " --count 3 --min-moves 30000 --out " + out.string());
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Snapshot(out), before);
    EXPECT_EQ(Names(parent), std::vector<std::string>{"keep"});

    ASSERT_EQ(RunCli(kSmall + " --count 1 --seed 9 --out " + out.string()).status, 0);
    EXPECT_EQ(ExpectFilesMatchIndex(out), 1u);
    EXPECT_EQ(Names(parent), std::vector<std::string>{"keep"});
    fs::remove_all(parent);
}

// A folder that holds other files is never replaced, and is refused at once.
TEST(CliGenerate, AFolderWithOtherFilesIsRefusedBeforeAnyWork) {
    const fs::path out = TempDir("others");
    fs::create_directories(out);
    std::ofstream(out / "notes.txt") << "mine";
    const CliResult result =
        RunCli("generate --size 10x10 --steps 1000000 --time-limit 60 --out " + out.string());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "error: " + out.string() +
                              ": the folder holds notes.txt, which is no puzzle file; give a new "
                              "folder or one that holds only what generate made\n");
    EXPECT_EQ(Names(out), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ReadFile(out / "notes.txt"), "mine");
    fs::remove_all(out);
}

// Ctrl+C, or a plain kill, stops a long run as the time limit does: the
// puzzles made so far replace the folder, with an index of just them.
TEST(CliGenerate, AnInterruptKeepsWhatWasMade) {
    const fs::path parent = TempDir("interrupted");
    const fs::path out = parent / "keep";
    const std::string errors = (parent.parent_path() / (parent.filename().string() + ".err"));
    const std::string none_made = "error: interrupted before puzzle 1 of 10000 was found\n";
    for (const int signal : {SIGINT, SIGTERM}) {
        std::string said;
        int status = 0;
        // Long enough for a few puzzles; how many does not matter. A busy
        // machine may make none in time: the folder is then as it was, and
        // the run is made again with a longer wait. With only 2 steps a run
        // can also end by itself, a puzzle not found, before the signal: it
        // is then made again with a shorter wait.
        for (int wait = 1500;;) {
            ASSERT_EQ(RunCli(kSmall + " --count 3 --out " + out.string()).status, 0);
            const pid_t pid = kelvarin::test::StartCli(
                {"generate", "--size", "10x10", "--marked", "1", "--count", "10000", "--steps", "2",
                 "--threads", "2", "--out", out.string()},
                "/dev/null", errors);
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            ::kill(pid, signal);
            status = kelvarin::test::WaitForCli(pid);
            said = ReadFile(errors);
            if (status == 1 && said.find(" was not found in ") != std::string::npos) {
                ASSERT_GE(wait, 100) << "every run ended before the interrupt: " << said;
                wait /= 4;
            } else if (said == none_made) {
                EXPECT_EQ(ExpectFilesMatchIndex(out), 3u) << signal;
                ASSERT_LE(wait, 48000) << "no puzzle made before the interrupt";
                wait *= 2;
            } else {
                break;
            }
        }
        EXPECT_EQ(status, 4) << signal;
        EXPECT_EQ(said.rfind("error: interrupted before puzzle ", 0), 0u) << said;
        EXPECT_NE(said.find(" of 10000 was found\n"), std::string::npos) << said;
        const std::size_t made = ExpectFilesMatchIndex(out);
        EXPECT_GE(made, 1u);
        EXPECT_EQ(said, "error: interrupted before puzzle " + std::to_string(made + 1) +
                            " of 10000 was found\n");
        EXPECT_EQ(Names(parent), std::vector<std::string>{"keep"});
    }
    fs::remove(errors);
    fs::remove_all(parent);
}

}  // namespace
