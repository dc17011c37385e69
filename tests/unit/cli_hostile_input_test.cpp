// kelvarin-cli given input that never ends, cannot be read or cannot be
// written: each ends promptly with a status and a reason, and harms nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "cli_process.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string errors;
};

// Runs the CLI through the shell with its standard output sent to `out`,
// under a time limit so that a hang fails rather than stalls the suite.
Outcome RunCli(const std::string& arguments, const std::string& out = "/dev/null",
               const std::string& shellSetup = "") {
    const kelvarin::test::ShellResult run = kelvarin::test::RunShell(
        shellSetup + "timeout 60 " + kelvarin::test::CliCommand(arguments) + " 2>&1 >" + out);
    return {run.status, run.out};
}

class CliHostileInput : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kelvarin_hostile_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::string Contents(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(CliHostileInput, EveryCaseEndsWithItsStatusAndReason) {
    struct Case {
        std::string arguments;
        std::string out;
        int status;
        std::string reason;
    };
    const Case cases[] = {
        {"run --file /dev/zero", "/dev/null", 1,
         "error: /dev/zero: The file is too large to be a puzzle.\n"},
        // The game's words, then the system's reason.
        {"run --file " + Path("none.kvn"), "/dev/null", 1,
         "error: " + Path("none.kvn") +
             ": The file cannot be opened. No such file or directory.\n"},
        {"solve --file " + folder.string(), "/dev/null", 1,
         "error: " + folder.string() + ": The file cannot be opened. Is a directory.\n"},
        {"check --file " + folder.string(), "/dev/stdout", 1,
         "reader: not accepted: The file cannot be opened. Is a directory.\n"},
        {"run --builtin 1 --script-file " + folder.string(), "/dev/null", 1, "Is a directory"},
        {"run --builtin 1 --script-file /dev/zero", "/dev/null", 1, "larger than 64 MiB"},
        {"run --builtin 1 --script-file " + Path("none"), "/dev/null", 1, "No such file"},
        {"run --builtin 1 --json", "/dev/full", 1, "No space left on device"},
        {"run --builtin 1", "/dev/full", 1, "No space left on device"},
        {"run --file ''", "/dev/null", 2, "--file: the value must not be empty"},
        {"run --builtin 1 --script-file ''", "/dev/null", 2, "--script-file: the value must not"},
        {"render --file '' --out " + Path("p.png"), "/dev/null", 2, "--file: the value must"},
        {"render --builtin 1 --out ''", "/dev/null", 2, "--out: the value must not be empty"},
        {"run --builtin 0x10", "/dev/null", 2, "in decimal"},
        {"run --builtin ' 1'", "/dev/null", 2, "in decimal"},
        {"run --builtin +1", "/dev/null", 2, "in decimal"},
        // Numbers out of range are usage errors that name the range.
        {"solve --builtin 1 --max-states -1", "/dev/null", 2,
         "--max-states: expected a whole number from 1 to 18446744073709551615"},
        {"solve --builtin 1 --max-states 0x10", "/dev/null", 2,
         "--max-states: expected a whole number from 1 to"},
        {"solve --builtin 1 --time-limit nan", "/dev/null", 2,
         "--time-limit: expected a number of seconds above 0"},
        {"check --builtin 1 --time-limit 0", "/dev/null", 2,
         "--time-limit: expected a number of seconds above 0"},
        {"check --builtin 1 --threads -1", "/dev/null", 2,
         "--threads: expected a whole number from 0 to 1024\n"},
        {"generate --size 6x6 --threads -1 --out " + Path("g"), "/dev/null", 2,
         "--threads: expected a whole number from 0 to 1024\n"},
        {"generate --size 6x6 --time-limit nan --out " + Path("g"), "/dev/null", 2,
         "--time-limit: expected a number of seconds, 0 or more"},
        {"generate --size 6x6 --time-limit -1 --out " + Path("g"), "/dev/null", 2,
         "--time-limit: expected a number of seconds, 0 or more"},
        {"generate --size 6x6 --seed -1 --out " + Path("g"), "/dev/null", 2,
         "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"generate --size 6x6 --seed 18446744073709551616 --out " + Path("g"), "/dev/null", 2,
         "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"generate --size 6x6 --max-states -1 --out " + Path("g"), "/dev/null", 2,
         "--max-states: expected a whole number from 0 to 18446744073709551615"},
        {"generate --size 6x6 --marked 99999999999 --out " + Path("g"), "/dev/null", 2,
         "--marked: expected a whole number from -2147483648 to 2147483647"},
        {"generate --size 6x6 --steps 1.5 --out " + Path("g"), "/dev/null", 2,
         "--steps: expected a whole number from -2147483648 to 2147483647"},
        // --out is looked at before any work: these requests would take hours.
        {"generate --size 10x10 --steps 1000000 --out /dev/null/sub", "/dev/null", 1,
         "error: /dev/null/sub: the folder cannot be made (Not a directory)\n"},
        {"generate --size 6x6 --out ''", "/dev/null", 2, "--out: the value must not be empty"},
        {"generate --size 6x6 --out .", "/dev/null", 1,
         "error: .: it is the working folder or holds it; give a folder inside it\n"},
        {"generate --size 6x6 --out ..", "/dev/null", 1,
         "error: ..: it is the working folder or holds it; give a folder inside it\n"},
        {"generate --size 10x10 --steps 1000000 --out /dev/null", "/dev/null", 1,
         "error: /dev/null: it is there and is not a folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunCli(c.arguments, c.out);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << " > " << c.out;
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos)
            << c.arguments << " > " << c.out << ": " << outcome.errors;
    }
}

// A named pipe that no one writes to would hold a reader for ever: a puzzle
// file is refused unopened (it is read again on Reload), a script file
// reads as empty.
TEST_F(CliHostileInput, ANamedPipeWithNoWriterIsNoHang) {
    const std::string pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string refused = "The file cannot be opened. It is a named pipe, not a file.";
    struct Case {
        std::string arguments;
        std::string out;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"run --file " + pipe, "/dev/null", 1, "error: " + pipe + ": " + refused + "\n"},
        {"solve --file " + pipe, "/dev/null", 1, "error: " + pipe + ": " + refused + "\n"},
        {"check --file " + pipe, "/dev/stdout", 1,
         "puzzle: " + pipe + "\nreader: not accepted: " + refused + "\n"},
        {"rate --file " + pipe, "/dev/null", 1, "kelvarin-cli: " + refused + "\n"},
        {"run --builtin 1 --script-file " + pipe + " --json", "/dev/null", 0, ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(c.arguments, c.out);
        EXPECT_EQ(outcome.status, c.status) << c.arguments;
        EXPECT_EQ(outcome.errors, c.said) << c.arguments;
    }
    // A pipe that is written to is read as a script.
    const Outcome piped =
        RunCli("run --builtin 1 --script-file /dev/stdin --json", "/dev/stdout", "printf uldrr | ");
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.errors.find("\"solved\":true"), std::string::npos) << piped.errors;
}

// A file the user may not read names the system's reason. Root reads any
// file of its own, but not a setting the kernel lets it only write.
TEST_F(CliHostileInput, AnUnreadableFileSaysPermissionDenied) {
    std::string locked = Path("locked.kvn");
    std::ofstream(locked) << "#####\n#@ C#\n#####\n";
    fs::permissions(locked, fs::perms::none);
    if (::access(locked.c_str(), R_OK) == 0) locked = "/proc/sys/vm/drop_caches";
    if (::access(locked.c_str(), R_OK) == 0 || errno != EACCES) {
        GTEST_SKIP() << "no file here that this user may not read";
    }
    const Outcome outcome = RunCli("run --file " + locked);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "error: " + locked + ": The file cannot be opened. Permission denied.\n");
}

TEST_F(CliHostileInput, BuiltinNumbersAreDecimal) {
    RunCli("run --builtin 010 --json", Path("010.json"));
    RunCli("run --builtin 10 --json", Path("10.json"));
    EXPECT_EQ(Contents("010.json"), Contents("10.json"));
    EXPECT_FALSE(Contents("10.json").empty());
}

// A write that fails part way (here a file size limit stands for a full
// disk) leaves the old file as it was and no temporary file beside it.
TEST_F(CliHostileInput, AFailedPictureKeepsTheFileItWouldReplace) {
    std::ofstream(Path("old.png")) << "old";
    const Outcome outcome = RunCli("render --builtin 9 --size 2650x2650 --out " + Path("old.png"),
                                   "/dev/null", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("File too large"), std::string::npos) << outcome.errors;
    EXPECT_EQ(Contents("old.png"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    EXPECT_EQ(RunCli("render --builtin 1 --out " + Path("old.png")).status, 0);
    EXPECT_EQ(Contents("old.png").substr(1, 3), "PNG");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

bool HoldsAFileStartingWith(const fs::path& folder, const std::string& start) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(start, 0) == 0) return true;
    }
    return false;
}

bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Ctrl+C, a plain kill or a closed terminal while a picture is written end
// the program as they would, leaving neither picture nor temporary file.
TEST_F(CliHostileInput, ASignalWhileWritingAPictureLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t pid = kelvarin::test::StartCli(
            {"render", "--builtin", "9", "--size", "4096x4096", "--out", Path("x.png")},
            "/dev/null", "/dev/null");
        ASSERT_GT(pid, 0);
        // The temporary file is there while the picture, half a second's
        // work, is written.
        bool writing = false;
        while (!writing && !HasEnded(pid)) {
            writing = HoldsAFileStartingWith(folder, ".x.png.");
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(writing) << "the picture was written before it was seen";
        ::kill(pid, signal);
        EXPECT_EQ(kelvarin::test::WaitForCli(pid), -signal);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0)
            << signal;
    }
}

// A device node named by --out is written in place and never removed.
TEST_F(CliHostileInput, AFailedPictureKeepsADeviceNode) {
    const std::string node = Path("full");
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    const Outcome outcome = RunCli("render --builtin 1 --out " + node);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("No space left on device"), std::string::npos) << outcome.errors;
    EXPECT_TRUE(fs::is_character_file(node));
}

}  // namespace
