#include "web_game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/notices.h"
#include "resource_ids.h"

namespace kelvarin::web {
namespace {

// The opened files, in the module's memory file system; the working folder,
// so that a file's path is its name and the title shows the name.
constexpr char FilesFolder[] = "/files";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> ReadFile(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string bytes;
    std::array<char, 4096> chunk;
    std::size_t count = 0;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        bytes.append(chunk.data(), count);
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const File file(std::fopen(path.c_str(), "wb"));
    if (file) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

bool IsLoadFailure(const Notice& notice) { return notice.caption == LoadFailureCaption; }

}  // namespace

WebGame::WebGame() : game_(std::make_unique<GameState>()), shell_(*game_, state_, desktop_) {
    mkdir(FilesFolder, 0755);
    chdir(FilesFolder);
    shell_.Start();
}

void WebGame::RunCommand(int command) {
    shell_.RunCommand(command);
    desktop_.ForgetAnswers();
}

// A file that fails to load must not replace the text of an opened file of
// the same name, which Reload still reads.
bool WebGame::OpenFile(const std::string& name, const std::string& bytes) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return false;
    }
    const std::optional<std::string> before = ReadFile(name);
    WriteFile(name, bytes);
    const std::size_t noticesBefore = desktop_.PendingNotices().size();
    desktop_.AnswerChosenFile(name);
    RunCommand(IDM_OPEN);
    const auto& notices = desktop_.PendingNotices();
    const bool failed = std::any_of(notices.begin() + static_cast<std::ptrdiff_t>(noticesBefore),
                                    notices.end(), IsLoadFailure);
    const bool loaded =
        !failed && state_.currentPuzzle == 0 && name == state_.puzzleFilePath.data();
    if (!loaded) {
        if (before) {
            WriteFile(name, *before);
        } else {
            std::remove(name.c_str());
        }
    }
    return loaded;
}

}  // namespace kelvarin::web
