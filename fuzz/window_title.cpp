#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/notices.h"
#include "app/title_text.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"

namespace kelvarin::fuzz {
namespace {

std::int32_t Int32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | bytes[i];
    return static_cast<std::int32_t>(value);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// The first 17 bytes give the puzzle number, the size, the move count and
// a load result; the rest is the path, unterminated when it fills the
// whole buffer.
int WindowTitle(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 17;
    if (size < kHeader) return 0;
    static const auto game = std::make_unique<GameState>();
    ShellState shell;
    shell.currentPuzzle = Int32(data);
    game->width = Int32(data + 4);
    game->height = Int32(data + 8);
    game->historyPosition = Int32(data + 12);
    const auto result = static_cast<PuzzleFileResult>(data[16] % 8);
    const std::size_t pathLength = std::min(size - kHeader, shell.puzzleFilePath.size());
    std::copy_n(data + kHeader, pathLength, shell.puzzleFilePath.begin());
    const auto& path = shell.puzzleFilePath;
    const std::string_view shownPath(path.data(),
                                     std::find(path.begin(), path.end(), '\0') - path.begin());

    // The whole title always fits: it is never cut and always terminated.
    kelvarin::TitleText title;
    title.fill('\x7f');
    const std::string_view text = FormatTitle(*game, shell, title);
    FUZZ_CHECK(text.data() == title.data());
    FUZZ_CHECK(text.size() < title.size() && title[text.size()] == '\0');
    FUZZ_CHECK(text.substr(0, 10) == "Kelvarin [");
    FUZZ_CHECK(EndsWith(text, "] (" + std::to_string(game->historyPosition) + " moves)"));
    if (shell.currentPuzzle != 0) {
        const std::string place = "Built-in Puzzle # " + std::to_string(shell.currentPuzzle) + "]";
        FUZZ_CHECK(text.substr(10, place.size()) == place);
    } else {
        FUZZ_CHECK(text.substr(10, shownPath.size()) == shownPath);
        FUZZ_CHECK(text.substr(10 + shownPath.size(), 3) == "] [");
    }

    // The box names the whole path and the reason.
    LoadFailureText failure;
    const Message message = LoadFailureMessage(path, result, failure);
    const std::string_view box(message.text);
    FUZZ_CHECK(box.size() < failure.size());
    FUZZ_CHECK(box.find(shownPath) != std::string_view::npos);
    FUZZ_CHECK(EndsWith(box, PuzzleFileResultText(result)));
    FUZZ_CHECK(std::strcmp(message.caption, LoadFailureCaption) == 0);
    return 0;
}

}  // namespace kelvarin::fuzz
