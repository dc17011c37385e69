#include "web_game.h"

#include <climits>
#include <string>
#include <utility>

#include "kept_files.h"

namespace kelvarin::web {
namespace {

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// A kept file's name is of NAME_MAX (255) bytes at most, as on the systems
// the files come from.
bool IsKeptFileName(const std::string& name) {
    return IsPlainFileName(name) && name.size() < PuzzlePathCapacity && name.size() <= NAME_MAX;
}

// The open-file dialog refuses a path longer than the game keeps, or no
// file's name, and shows nothing; the page has no dialog, so it says why.
void ShowNameRefused(WebDesktop& desktop, const std::string& name) {
    const std::string why =
        name.size() >= PuzzlePathCapacity
            ? "is longer than " + std::to_string(PuzzlePathCapacity - 1) + " bytes."
        : name.size() > NAME_MAX
            ? "is longer than " + std::to_string(NAME_MAX) + " bytes, the most a file name holds."
            : "is no file's own name: it is empty, holds a /, or is . or ..";
    const std::string text = "The name of the file\n" + name + "\n" + why;
    desktop.ShowMessage({text.c_str(), "File not opened", MessageIcon::Warning});
}

// A name with a NUL in it would be kept, and opened, as its part before the
// NUL: a file of another name. The NUL is shown as \0, since a notice's
// text ends at one.
void ShowNulRefused(WebDesktop& desktop, const std::string& name) {
    std::string shown;
    for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    const std::string text =
        "The name of the file\n" + shown + "\nholds a NUL character, which no file name can hold.";
    desktop.ShowMessage({text.c_str(), "File not opened", MessageIcon::Warning});
}

}  // namespace

WebGame::WebGame() : game_(std::make_unique<GameState>()), shell_(*game_, state_, desktop_) {
    shell_.Start();
}

void WebGame::RunCommand(int command) {
    shell_.RunCommand(command);
    desktop_.ForgetAnswers();
}

// A file that fails to load must not replace the text of an opened file of
// the same name, which Reload still reads.
bool WebGame::OpenFile(const std::string& name, const std::string& bytes) {
    if (name.find('\0') != std::string::npos) {
        ShowNulRefused(desktop_, name);
        return false;
    }
    if (!IsKeptFileName(name)) {
        ShowNameRefused(desktop_, name);
        return false;
    }
    std::optional<std::string> before = KeptFile(name);
    KeepFile(name, bytes);
    desktop_.AnswerChosenFile(name);
    const std::optional<PuzzleFileResult> result = shell_.Open();
    desktop_.ForgetAnswers();
    const bool loaded = result == PuzzleFileResult::Loaded && name == state_.puzzleFilePath.data();
    if (!loaded) {
        if (before) {
            KeepFile(name, std::move(*before));
        } else {
            ForgetFile(name);
        }
    }
    return loaded;
}

}  // namespace kelvarin::web
