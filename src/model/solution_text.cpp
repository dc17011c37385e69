/*
 * Both functions return views into the game's own history, not copies, so a view must not outlive
 * the game; clamping keeps its length within HistoryCapacity.
 */
#include "model/solution_text.h"

#include <algorithm>

namespace kelvarin {

std::string_view ExportSolution(const GameState& game) {
    const auto applied = std::clamp(game.historyPosition, 0, HistoryCapacity);
    return {game.history.data(), static_cast<std::size_t>(applied)};
}

std::string_view RecordedLetters(const GameState& game) {
    const auto recorded = std::clamp(game.historyLength, 0, HistoryCapacity);
    return {game.history.data(), static_cast<std::size_t>(recorded)};
}

}  // namespace kelvarin
