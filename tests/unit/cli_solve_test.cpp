/*
 * Runs the solve and check commands of the CLI as separate processes and judges them by exit
 * status, printed text and JSON. Solutions are not compared with stored answers: they are fed back
 * to the run command, which must end with the game solved. Puzzles that are not built in are
 * written to temporary files that live as long as their test needs them. The statuses expected
 * throughout are 0 for an answer, 1 for unreadable input, 2 for a usage error, 3 for unsolvable
 * and 4 for a search that stopped at a limit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_process.h"

namespace {

// The status is -1 when the command did not exit by itself. Only the one-argument RunCli fills
// err.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// The process id keeps test programs that run at the same time apart. Within one process the same
// name gives the same path, so two files in use together need different names.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kelvarin_cli_solve_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

std::string ReadFile(const std::string& path) { return kelvarin::test::ReadWholeFile(path); }

// Runs the CLI with standard error going to errPath; err is left empty.
CliResult RunCli(const std::string& arguments, const std::string& errPath) {
    // The shell parses this line, so callers must quote arguments that hold characters such as <
    // or >, as the scripts here do. Input comes from /dev/null so that the CLI cannot wait for a
    // keyboard.
    const kelvarin::test::ShellResult run = kelvarin::test::RunShell(
        kelvarin::test::CliCommand(arguments) + " 2>" + errPath + " </dev/null");
    return {run.status, run.out, ""};
}

CliResult RunCli(const std::string& arguments) {
    // RunShell gathers standard output alone, so errors take a detour through a file and cannot
    // mix with the JSON. Each call reuses this path, which is fine while calls follow one another.
    const std::string errPath = TempPath("stderr.txt");
    CliResult result = RunCli(arguments, errPath);
    result.err = ReadFile(errPath);
    std::filesystem::remove(errPath);
    return result;
}

nlohmann::json Json(const CliResult& result) {
    // The last argument turns off parse exceptions: text that is not JSON gives a discarded value,
    // and the test then fails where it looks up a key.
    return nlohmann::json::parse(result.out, nullptr, false);
}

// A puzzle file that lives as long as the fixture.
class PuzzleFile {
  public:
    PuzzleFile(const std::string& name, const std::string& text) : path_(TempPath(name)) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the CLI is started. Binary mode keeps the line ends as given.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~PuzzleFile() { std::filesystem::remove(path_); }
    // A copy would remove the file in its destructor while the other object still names it.
    PuzzleFile(const PuzzleFile&) = delete;
    PuzzleFile& operator=(const PuzzleFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A capital letter is a step that moves a box, so this must equal the reported boxMoves: uldRR has
// five moves, two of them box moves.
long CapitalCount(const std::string& letters) {
    return std::count_if(letters.begin(), letters.end(),
                         [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Solves from where the script leaves the puzzle, then replays script and
// solution with run: the game must end solved with exactly those letters.
void ExpectSolutionReplays(const std::string& puzzle, const std::string& script,
                           const std::string& objective) {
    const std::string what = puzzle + " --script '" + script + "' --objective " + objective;
    const CliResult solved = RunCli("solve " + what + " --json");
    // A fatal check leaves only this helper; the caller goes on with its next puzzle or objective.
    ASSERT_EQ(solved.status, 0) << what << solved.err;
    const nlohmann::json result = Json(solved);
    ASSERT_EQ(result["outcome"], "solved") << what;
    EXPECT_EQ(result["optimal"], true);
    const std::string solution = result["solution"];
    // A solution holds one letter for each move, so its length is the move count.
    EXPECT_EQ(result["moves"], solution.size()) << what;
    EXPECT_EQ(result["boxMoves"], CapitalCount(solution)) << what;
    EXPECT_GT(result["states"], 0) << what;

    const CliResult replayed =
        RunCli("run " + puzzle + " --script '" + script + solution + "' --json");
    const nlohmann::json game = Json(replayed);
    EXPECT_EQ(game["solved"], true) << what << " " << solution;
    const std::string history = game["history"];
    // Without this check a history shorter than the solution would make the subtraction below wrap
    // around, and substr would throw.
    ASSERT_GE(history.size(), solution.size()) << what;
    // Only the end of the history is compared, because the script may have put moves of its own
    // before the solution.
    EXPECT_EQ(history.substr(history.size() - solution.size()), solution) << what;
    // Equal values mean that the game stands at the end of its history, with nothing left to redo.
    EXPECT_EQ(game["historyPosition"], game["historyLength"]) << what;
}

TEST(CliSolve, EverySolutionOfTheBuiltinPuzzlesReplaysToSolved) {
    // 18 is the last built-in number: the usage test below expects 19 to be refused. Each puzzle
    // is solved for three objectives.
    for (int number = 1; number <= 18; ++number) {
        for (const char* objective : {"moves", "canonical", "boxes"})
            ExpectSolutionReplays("--builtin " + std::to_string(number), "", objective);
    }
}

TEST(CliSolve, SolvesFromThePositionTheScriptReaches) {
    ExpectSolutionReplays("--builtin 1", "ul", "moves");
    ExpectSolutionReplays("--builtin 7", "ldLN<<>", "boxes");
    ExpectSolutionReplays("--builtin 9", "rrll^", "moves");
    // This script already solves puzzle 1, so the search starts at its goal and must answer with
    // an empty solution, not an error.
    const nlohmann::json done = Json(RunCli("solve --builtin 1 --script uldRR --json"));
    EXPECT_EQ(done["solution"], "");
    EXPECT_EQ(done["moves"], 0);
}

TEST(CliSolve, PrintsTheSolutionForPeople) {
    // The JSON answer supplies the expected text for the plain one, so two runs with the same
    // arguments must find the same solution.
    const nlohmann::json json = Json(RunCli("solve --builtin 7 --json"));
    const CliResult plain = RunCli("solve --builtin 7");
    EXPECT_EQ(plain.status, 0);
    const std::string solution = json["solution"];
    EXPECT_NE(plain.out.find("solution: " + solution + "\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("moves: " + std::to_string(solution.size()) + "\n"),
              std::string::npos);
    EXPECT_NE(plain.out.find("box moves: " + std::to_string(CapitalCount(solution)) + "\n"),
              std::string::npos);
    EXPECT_NE(plain.out.find("positions: "), std::string::npos);
    EXPECT_EQ(plain.err, "");
}

// A room of 30 x 30 squares with boxes scattered over it and a marked small
// box that must travel across it, which the quick search solves soon. With a
// second pair crossing the other way it has far too many positions to prove
// within a few seconds, and no quick proof that it cannot be solved.
std::string BigRoom(bool twoPairs = false) {
    constexpr int Side = 30;
    std::string text;
    for (int row = 0; row < Side; ++row) {
        for (int col = 0; col < Side; ++col) {
            const bool wall = row == 0 || col == 0 || row == Side - 1 || col == Side - 1;
            text += wall ? '#' : '-';
        }
        text += '\n';
    }
    // Each row takes Side + 1 = 31 characters with its newline, so row 3, column 26 is at 3 * 31 +
    // 26 = 119. The whole room has to be built before this is used, as it overwrites characters in
    // place.
    const auto put = [&text](int row, int col, char c) { text[row * (Side + 1) + col] = c; };
    put(1, 1, '@');
    // The marked small box E and the marked large box A lie 23 rows and 23 columns apart.
    put(3, 26, 'E');
    put(26, 3, 'A');
    const char plain[] = "abcdefgh";
    // The eight plain boxes form a diagonal from row 5, column 20 to row 19, column 6, clear of
    // the corners where the marked boxes stand.
    for (int i = 0; i < 8; ++i) put(5 + 2 * i, 20 - 2 * i, plain[i]);
    if (twoPairs) {
        // The second pair is just as far apart, between the other two corners.
        put(26, 26, 'F');
        put(3, 3, 'B');
    }
    return text;
}

// A marked small box that the player can never enter: it opens to a wall.
const char* const kUnsolvable = "######\n#@HC #\n######\n";
// Three marked small boxes open south, and one marked large box open south:
// two of them would have to end in large boxes of another side.
const char* const kTwoAcross = "#######\n#@FFF-#\n#-BDD-#\n#######\n";
// Built-in puzzle 1 with a gap in its east wall towards the floor around it.
const char* const kOpen = "#####\n#---#\n#H@C-\n#---#\n#####\n";

// A quick solution replays too, and says it is not proven optimal.
TEST(CliSolve, QuickSolutionReplaysAndIsNotCalledOptimal) {
    const PuzzleFile room("room.kvn", BigRoom());
    const CliResult quick = RunCli("solve --file " + room.path() + " --objective any --json");
    ASSERT_EQ(quick.status, 0) << quick.err;
    const nlohmann::json result = Json(quick);
    EXPECT_EQ(result["optimal"], false);
    const std::string solution = result["solution"];
    // The script stands in single quotes because the command goes through the shell.
    const nlohmann::json game =
        Json(RunCli("run --file " + room.path() + " --script '" + solution + "' --json"));
    EXPECT_EQ(game["solved"], true);
    const CliResult plain = RunCli("solve --builtin 7 --objective any");
    EXPECT_NE(plain.out.find("not proven optimal\n"), std::string::npos) << plain.out;
}

TEST(CliSolve, ReportsUnsolvableAndEveryLimit) {
    const PuzzleFile unsolvable("unsolvable.kvn", kUnsolvable);
    const PuzzleFile twoAcross("two_across.kvn", kTwoAcross);
    // Two pairs are needed here: the room with one pair is solved soon by the quick search, while
    // this one keeps the search busy until its time runs out.
    const PuzzleFile room("room.kvn", BigRoom(true));
    // Proven at the start, by a dead box or by the bounds: no bound is a
    // number then, as no solution has moves.
    for (const PuzzleFile* file : {&unsolvable, &twoAcross}) {
        const CliResult proven = RunCli("solve --file " + file->path() + " --json");
        EXPECT_EQ(proven.status, 3) << file->path();
        const nlohmann::json result = Json(proven);
        EXPECT_EQ(result["outcome"], "unsolvable");
        // Zero expanded positions show that the verdict came from the checks made at the start and
        // not from an exhausted search.
        EXPECT_EQ(result["expanded"], 0);
        for (const char* key : {"moves", "boxMoves", "solution", "optimal", "bound"})
            EXPECT_TRUE(result[key].is_null()) << key << " " << file->path();
    }

    // The option is the text that the error message must contain, so that the user learns which
    // limit to raise.
    struct Limit {
        std::string arguments;
        std::string option;
    };
    const Limit limits[] = {
        {"--builtin 12 --max-states 10", "--max-states"},
        {"--builtin 12 --max-memory 1K", "--max-memory"},
        {"--file " + room.path() + " --time-limit 0.05", "--time-limit"},
    };
    for (const Limit& limit : limits) {
        const CliResult stopped = RunCli("solve " + limit.arguments + " --json");
        EXPECT_EQ(stopped.status, 4) << limit.arguments;
        const nlohmann::json json = Json(stopped);
        EXPECT_EQ(json["outcome"], "limit") << limit.arguments;
        EXPECT_TRUE(json["solution"].is_null());
        // The explanation goes to standard error, which leaves standard output as plain JSON for a
        // program to read.
        EXPECT_NE(stopped.err.find("stopped without a verdict"), std::string::npos) << stopped.err;
        EXPECT_NE(stopped.err.find(limit.option), std::string::npos) << stopped.err;
    }
}

// The other end of a terminal, for a program's standard error.
class Terminal {
  public:
    // O_NOCTTY keeps this from becoming the test's controlling terminal, and O_NONBLOCK lets
    // ReadAll end instead of waiting for more. The other end can be opened only after grantpt and
    // unlockpt; if a step fails the name stays empty, which the test checks before use.
    Terminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            name_ = ::ptsname(master_);
    }
    ~Terminal() {
        if (master_ >= 0) ::close(master_);
    }
    // A copy would close the same descriptor a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const std::string& name() const { return name_; }

    // Reads until nothing is waiting or the other end is closed; either makes read return no
    // positive count. Called after the CLI has ended, it returns what was written up to then, so
    // the output has to fit in the terminal's buffer meanwhile.
    std::string ReadAll() const {
        std::string text;
        std::array<char, 4096> buffer;
        ssize_t count;
        while ((count = ::read(master_, buffer.data(), buffer.size())) > 0)
            text.append(buffer.data(), static_cast<std::size_t>(count));
        return text;
    }

  private:
    // Negative when no terminal could be opened; the destructor then has nothing to close.
    int master_;
    std::string name_;
};

// Both orders prove the same optimum; the informed one says its bound at
// the start, and both how many positions they expanded and stored.
TEST(CliSolve, SearchesInformedByDefaultOrBreadthFirst) {
    const nlohmann::json informed = Json(RunCli("solve --builtin 12 --json"));
    const nlohmann::json astar = Json(RunCli("solve --builtin 12 --search astar --json"));
    const nlohmann::json blind = Json(RunCli("solve --builtin 12 --search bfs --json"));
    // Equal counts show that the default search is the one named astar, not merely one that finds
    // the same answer.
    EXPECT_EQ(informed["expanded"], astar["expanded"]);
    EXPECT_EQ(blind["moves"], informed["moves"]);
    EXPECT_EQ(blind["optimal"], true);
    EXPECT_TRUE(blind["bound"].is_null());
    EXPECT_GT(informed["bound"], 0);
    // The bound is a lower limit on the moves, so it may equal the optimum but never exceed it.
    EXPECT_LE(informed["bound"], informed["moves"]);
    EXPECT_LT(informed["expanded"], blind["expanded"]);
    EXPECT_EQ(informed["stored"], informed["states"]);
    EXPECT_GE(informed["stored"], informed["expanded"]);
    EXPECT_EQ(Json(RunCli("check --builtin 12 --search bfs --json"))["moves"], informed["moves"]);
}

TEST(CliSolve, ShowsProgressOnATerminalAfterASecondAndErasesIt) {
    const PuzzleFile room("room.kvn", BigRoom(true));
    const Terminal terminal;
    ASSERT_FALSE(terminal.name().empty());
    // The limit has to lie beyond the first second, before which no progress is shown, and must
    // end the search before it finds an answer.
    const std::string arguments = "solve --file " + room.path() + " --time-limit 1.6 --json";
    // With the terminal's name as the error path the CLI writes to a real terminal, and result.err
    // stays empty.
    const CliResult result = RunCli(arguments, terminal.name());
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(Json(result)["outcome"], "limit");
    EXPECT_EQ(result.out.find("searching"), std::string::npos);
    const std::string shown = terminal.ReadAll();
    // Starts from the last progress line, so the searches below cannot match pieces of different
    // lines. The bound of 73 belongs to this room and can change when its boxes are moved.
    const auto lastLine = shown.rfind("\rsearching: ");
    ASSERT_NE(lastLine, std::string::npos) << shown;
    EXPECT_NE(shown.find(" positions, f ", lastLine), std::string::npos) << shown;
    EXPECT_NE(shown.find(" (bound 73), ", lastLine), std::string::npos) << shown;
    EXPECT_NE(shown.find(" positions/s, ", lastLine), std::string::npos) << shown;
    // The carriage return and the erase sequence must come directly before the final message, or
    // remains of the progress line would stay beside it.
    const auto erased = shown.find("\r\033[Kkelvarin-cli: stopped without a verdict", lastLine);
    EXPECT_NE(erased, std::string::npos) << shown;

    const CliResult piped = RunCli(arguments);  // standard error is a file: no progress
    EXPECT_EQ(piped.err.find("searching"), std::string::npos) << piped.err;
}

TEST(CliSolve, ReportsBadInputAsRunDoesAndUsageErrors) {
    const PuzzleFile noPlayer("none.kvn", "###\n");
    const std::string inputs[] = {"--file /nonexistent/x.kvn", "--file " + noPlayer.path(),
                                  "--builtin 1 --script-file /nonexistent/s.txt"};
    for (const std::string& input : inputs) {
        const CliResult run = RunCli("run " + input);
        const CliResult solve = RunCli("solve " + input);
        EXPECT_EQ(solve.status, 1) << input;
        // Comparing with run instead of a fixed text keeps the two commands to the same wording
        // for the same bad input.
        EXPECT_EQ(solve.err, run.err) << input;
        EXPECT_NE(solve.err, "");
        EXPECT_EQ(solve.out, "");
    }
    // The memory size 99999999999T is refused because it would need about 1.1e23 bytes, more than
    // 64 bits can count. The last two lines are options that solve accepts and check does not.
    const char* const usage[] = {
        "solve",
        "solve --builtin 19",
        "solve --builtin 1 --file x.kvn",
        "solve --builtin 1 --objective fastest",
        "solve --builtin 1 --search dfs",
        "solve --builtin 1 --max-states 0",
        "solve --builtin 1 --max-states many",
        "solve --builtin 1 --max-memory 0",
        "solve --builtin 1 --max-memory 12X",
        "solve --builtin 1 --max-memory M",
        "solve --builtin 1 --max-memory 99999999999T",
        "solve --builtin 1 --time-limit 0",
        "solve --builtin 1 --threads -1",
        "check --builtin 1 --script u",
        "check --builtin 1 --objective boxes",
    };
    for (const char* arguments : usage) EXPECT_EQ(RunCli(arguments).status, 2) << arguments;
    // A size may be a bare number or carry a suffix in either case. Even the smallest one here is
    // enough to solve puzzle 1.
    for (const char* size : {"4096", "512k", "512M", "4G", "1t"}) {
        EXPECT_EQ(RunCli(std::string("solve --builtin 1 --threads 1 --max-memory ") + size).status,
                  0)
            << size;
    }
}

TEST(CliCheck, ReportsAFileTheReaderRejectsInTheGamesWords) {
    const PuzzleFile noPlayer("none.kvn", "###\n");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"/nonexistent/x.kvn", "The file cannot be opened. No such file or directory."},
        {noPlayer.path(), "The puzzle has no player (\"@\")."}};
    for (const Case& c : cases) {
        // Unlike solve, which prints nothing on standard output for a bad file, check reports the
        // refusal there, as JSON or as text, and still exits with 1.
        const CliResult json = RunCli("check --file " + c.path + " --json");
        EXPECT_EQ(json.status, 1);
        const nlohmann::json report = Json(json);
        EXPECT_EQ(report["accepted"], false);
        EXPECT_EQ(report["reason"], c.reason);
        EXPECT_TRUE(report["verdict"].is_null());
        const CliResult plain = RunCli("check --file " + c.path);
        EXPECT_EQ(plain.status, 1);
        EXPECT_NE(plain.out.find("reader: not accepted: " + c.reason + "\n"), std::string::npos)
            << plain.out;
    }
}

TEST(CliCheck, ReportsWhatAnAuthorNeedsToKnow) {
    const PuzzleFile open("open.kvn", kOpen);
    // There is no marked small box to bring home, so this puzzle is solved before the first move.
    const PuzzleFile solved("solved.kvn", "#####\n#@ C#\n#####\n");
    // Two marked small boxes share one marked large box, so one of them must always be left over.
    const PuzzleFile tooMany("many.kvn", "######\n#@HHC#\n######\n");
    const PuzzleFile unsolvable("unsolvable.kvn", kUnsolvable);
    struct Case {
        std::string puzzle;
        int status;
        bool canLeave;
        bool startsSolved;
        bool tooMany;
        std::string verdict;
        // A JSON value, so that one field can hold a move count or null where there is no
        // solution.
        nlohmann::json moves;
    };
    // The gap in the open puzzle lets the player out but leaves the shortest solution at five
    // moves. The unsolvable puzzle has as many marked large boxes as marked small ones, so its
    // verdict must come without the flag for too many.
    const Case cases[] = {
        {"--builtin 1", 0, false, false, false, "solvable", 5},
        {"--file " + open.path(), 0, true, false, false, "solvable", 5},
        {"--file " + solved.path(), 0, false, true, false, "solvable", 0},
        {"--file " + tooMany.path(), 3, false, false, true, "unsolvable", nullptr},
        {"--file " + unsolvable.path(), 3, false, false, false, "unsolvable", nullptr},
        {"--builtin 12 --max-states 10", 4, false, false, false, "unknown", nullptr},
    };
    for (const Case& c : cases) {
        const CliResult checked = RunCli("check " + c.puzzle + " --json");
        EXPECT_EQ(checked.status, c.status) << c.puzzle;
        const nlohmann::json report = Json(checked);
        EXPECT_EQ(report["accepted"], true) << c.puzzle;
        EXPECT_EQ(report["playerCanLeave"], c.canLeave) << c.puzzle;
        EXPECT_EQ(report["startsSolved"], c.startsSolved) << c.puzzle;
        EXPECT_EQ(report["tooManyMarkedSmall"], c.tooMany) << c.puzzle;
        EXPECT_EQ(report["verdict"], c.verdict) << c.puzzle;
        EXPECT_EQ(report["moves"], c.moves) << c.puzzle;
        EXPECT_EQ(RunCli("check " + c.puzzle).status, c.status) << c.puzzle;
    }
}

TEST(CliCheck, CountsTheBoxesAndGivesTheSizeAndPlayer) {
    const nlohmann::json report = Json(RunCli("check --builtin 7 --json"));
    EXPECT_EQ(report["width"], 6);
    EXPECT_EQ(report["height"], 6);
    EXPECT_EQ(report["playerRow"], 1);
    EXPECT_EQ(report["playerCol"], 3);
    // The whole object is compared, so a missing or additional kind of box fails too.
    EXPECT_EQ(report["boxes"],
              nlohmann::json({{"large", 5}, {"markedLarge", 1}, {"small", 2}, {"markedSmall", 1}}));
    const CliResult plain = RunCli("check --builtin 7");
    EXPECT_NE(plain.out.find("size: 6 x 6, player at row 1, column 3\n"), std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("boxes: 5 large, 1 marked large, 2 small, 1 marked small\n"),
              std::string::npos);
    // The move count is taken from the JSON report, which ties the two forms of output together
    // without a fixed number here.
    EXPECT_NE(
        plain.out.find("verdict: solvable in " + std::to_string(int(report["moves"])) + " moves"),
        std::string::npos);
}

}  // namespace

namespace {

// Four marked pairs and a plain box in an open room: millions of
// positions before the optimum, breadth first.
constexpr const char* kOpenRoom =
    "##############\n"
    "#------------#\n"
    "#-A--E-------#\n"
    "#------------#\n"
    "#--B---------#\n"
    "#------------#\n"
    "#-----@-F----#\n"
    "#------------#\n"
    "#---C--------#\n"
    "#--------G---#\n"
    "#-e----------#\n"
    "#----------D-#\n"
    "#------------#\n"
    "##############\n";

// Under a process memory limit far below --max-memory the system refuses
// the search memory; that is what the user is told, not that --max-memory
// was reached.
TEST(CliSolve, MemoryTheSystemRefusesIsNotCalledTheMemoryLimit) {
    // The shell counts this limit in KiB, so it is a little under 59 MiB. It binds the shell that
    // popen starts and the CLI under it, not the test program.
    const std::string limit = "ulimit -v 60000; ";
    // A program built with the address sanitizer cannot start so confined.
    const std::string start = limit + kelvarin::test::CliCommand("solve --builtin 1 --threads 1");
    // A trial with the small puzzle 1 shows whether the CLI can run at all under the limit;
    // otherwise a failure below would say nothing about the search.
    if (kelvarin::test::RunShell(start + " >/dev/null 2>&1").status != 0) {
        GTEST_SKIP() << "the CLI does not start under " << limit;
    }
    const PuzzleFile room("open_room.kvn", kOpenRoom);
    for (const char* command : {"solve", "check"}) {
        // The order of the redirections matters: standard error is first sent into the pipe that
        // RunShell reads, and only then is standard output dropped.
        const kelvarin::test::ShellResult run = kelvarin::test::RunShell(
            limit +
            kelvarin::test::CliCommand(std::string(command) + " --file " + room.path() +
                                       " --search bfs --max-memory 1T --threads 1") +
            " 2>&1 >/dev/null");
        // Refused memory ends with the same status as the CLI's own limits, so only the message
        // tells them apart.
        EXPECT_EQ(run.status, 4) << command;
        EXPECT_NE(run.out.find("stopped without a verdict: the system gave the search no more "
                               "memory, below its limit of 1.0 TiB (a process limit such as "
                               "ulimit -v, or the machine's own memory) after "),
                  std::string::npos)
            << command << ": " << run.out;
    }
}

}  // namespace
