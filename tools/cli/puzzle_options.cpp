#include "puzzle_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_commands.h"
#include "app/script.h"
#include "model/move_kind.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::cli {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool CannotRead(std::string& error) {
    error = std::string("the script file cannot be read: ") + std::strerror(errno);
    return false;
}

// Opens a file to read without waiting for a writer: a named pipe that
// no one writes to reads as empty instead of holding the program for ever.
std::FILE* OpenWithoutWaiting(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    const int flags = ::fcntl(descriptor, F_GETFL);
    std::FILE* file = flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0
                          ? nullptr
                          : ::fdopen(descriptor, "rb");
    if (!file) ::close(descriptor);
    return file;
}

// Reads the script file whole, or says why not: it cannot be opened or
// read (a directory, a device that fails), or it is above the size limit.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    const std::unique_ptr<std::FILE, FileCloser> file(OpenWithoutWaiting(path));
    if (!file) return CannotRead(error);
    text.clear();
    std::array<char, 1 << 16> chunk;
    while (true) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (text.size() + count > ScriptFileMaxBytes) {
            error = "the script file is larger than " + std::to_string(ScriptFileMaxBytes >> 20) +
                    " MiB";
            return false;
        }
        text.append(chunk.data(), count);
        if (count < chunk.size()) break;
    }
    if (std::ferror(file.get())) return CannotRead(error);
    return true;
}

CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return text.empty() ? "the value must not be empty" : "";
        },
        "");
}

// A built-in puzzle number in decimal: no sign, no base prefix, so that
// "010" is ten and "0x10" is refused.
std::optional<int> BuiltinNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!IsBuiltinPuzzle(number)) return std::nullopt;
    return number;
}

CLI::Validator BuiltinNumberValidator() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (BuiltinNumber(text)) return "";
            return "expected a built-in puzzle number from 1 to " +
                   std::to_string(BuiltinPuzzleCount) + " in decimal";
        },
        "1.." + std::to_string(BuiltinPuzzleCount));
}

// Why a puzzle file is refused before the reader opens it: a pipe or a
// socket could hold the reader for ever, and a puzzle is read again on
// Reload, so it must be a file (or a device, which the reader bounds).
std::string NotAFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "";
    if (S_ISFIFO(status.st_mode)) return "It is a named pipe, not a file.";
    if (S_ISSOCK(status.st_mode)) return "It is a socket, not a file.";
    return "";
}

// The system's reason the reader could not open or read the file, asked
// again once it has failed; empty when the file now reads.
std::string SystemReason(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::strerror(errno);
    char byte = 0;
    const bool failed = ::read(descriptor, &byte, 1) < 0;
    const int error = errno;
    ::close(descriptor);
    return failed ? std::strerror(error) : "";
}

// The game's own words, then, where they are "cannot be opened", the
// system's reason as a sentence of its own.
std::string RejectionText(PuzzleFileResult result, const std::string& path) {
    std::string text(PuzzleFileResultText(result));
    if (result != PuzzleFileResult::CannotOpen) return text;
    const std::string reason = SystemReason(path);
    if (!reason.empty()) text += " " + reason + ".";
    return text;
}

}  // namespace

bool SetUpPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell,
                 std::string& reason) {
    if (options.file.empty()) {
        if (SelectBuiltinPuzzle(game, shell, options.builtin)) return true;
        reason = "there is no built-in puzzle " + std::to_string(options.builtin);
        return false;
    }
    std::array<char, PuzzlePathCapacity> path{};
    if (options.file.size() >= path.size()) {
        reason = "the path is longer than " + std::to_string(path.size() - 1) + " characters";
        return false;
    }
    std::copy(options.file.begin(), options.file.end(), path.begin());
    if (const std::string why = NotAFile(options.file); !why.empty()) {
        reason = std::string(PuzzleFileResultText(PuzzleFileResult::CannotOpen)) + " " + why;
        return false;
    }
    const PuzzleFileResult result = OpenPuzzleFile(game, shell, path);
    if (result == PuzzleFileResult::Loaded) return true;
    reason = RejectionText(result, options.file);
    return false;
}

namespace {

// What a script holds, from the move letters and the script's own
// command characters.
std::string ScriptHelp() {
    std::string help = "moves to make:";
    for (const auto& kind : kMoveLetters) {
        for (const char letter : kind) (help += ' ') += letter;
    }
    help += "; ";
    help += ScriptUndo;
    help += " undo, ";
    help += ScriptRedo;
    help += " redo, ";
    help += ScriptRestart;
    help += " restart, ";
    help += ScriptReload;
    help += " reload";
    return help;
}

}  // namespace

void AddPuzzleSourceOptions(CLI::App& command, PuzzleOptions& options) {
    auto* source = command.add_option_group("puzzle", "the puzzle to set up (one of)");
    source
        ->add_option_function<std::string>(
            "--builtin",
            [&options](const std::string& text) { options.builtin = *BuiltinNumber(text); },
            "built-in puzzle number, 1 to " + std::to_string(BuiltinPuzzleCount))
        ->check(BuiltinNumberValidator());
    source->add_option("--file", options.file, "puzzle file (.kvn)")->check(NotEmpty());
    source->require_option(1);
}

void AddPuzzleOptions(CLI::App& command, PuzzleOptions& options) {
    AddPuzzleSourceOptions(command, options);
    auto* script = command.add_option("--script", options.script, ScriptHelp());
    auto* scriptFile = command
                           .add_option("--script-file", options.scriptFile,
                                       "read the script from a file (at most " +
                                           std::to_string(ScriptFileMaxBytes >> 20) + " MiB)")
                           ->check(NotEmpty());
    script->excludes(scriptFile);
    scriptFile->excludes(script);
}

bool PlayPuzzle(const PuzzleOptions& options, GameState& game, ShellState& shell) {
    std::string reason;
    if (!SetUpPuzzle(options, game, shell, reason)) {
        std::cerr << "error: " << options.file << ": " << reason << "\n";
        return false;
    }
    std::string script = options.script;
    std::string error;
    if (!options.scriptFile.empty() && !ReadScriptFile(options.scriptFile, script, error)) {
        std::cerr << "error: " << options.scriptFile << ": " << error << "\n";
        return false;
    }
    RunScript(game, shell, script);
    return true;
}

}  // namespace kelvarin::cli
