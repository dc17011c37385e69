/*
 * Builds the window title in the caller's buffer from the shell state's puzzle source and the
 * game's size and move count.
 */
#include "app/title_text.h"

#include <algorithm>
#include <cstdio>

namespace kelvarin {

std::string_view FormatTitle(const GameState& game, const ShellState& shell, TitleText& title) {
    int length = 0;
    if (shell.currentPuzzle != 0) {
        length = std::snprintf(title.data(), title.size(), BuiltinTitleFormat, shell.currentPuzzle,
                               game.width, game.height, game.historyPosition);
    } else {
        // The path buffer may in principle lack its terminator; never read past it.
        const auto& path = shell.puzzleFilePath;
        const auto pathLength = std::find(path.begin(), path.end(), '\0') - path.begin();
        length =
            std::snprintf(title.data(), title.size(), FileTitleFormat, static_cast<int>(pathLength),
                          path.data(), game.width, game.height, game.historyPosition);
    }
    if (length < 0) length = 0;
    // snprintf answers the length the whole text needs, even when it cuts it; the view stays
    // inside the buffer because TitleCapacity holds the longest title.
    return {title.data(), static_cast<std::size_t>(length)};
}

}  // namespace kelvarin
