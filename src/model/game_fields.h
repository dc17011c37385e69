#pragma once

#include <string_view>

#include "model/completion.h"
#include "model/game_state.h"
#include "model/solution_text.h"

namespace kelvarin {

// The game as the front ends report it (kelvarin-cli run --json, the page's
// state), one field at a time in a fixed order: visit(name, value) with an
// int, the recorded letters as a std::string_view, a bool and, last, the
// whole Board.
template <typename Visit>
void ForEachGameField(const GameState& game, Visit&& visit) {
    visit("width", game.width);
    visit("height", game.height);
    visit("playerRow", game.playerRow);
    visit("playerCol", game.playerCol);
    visit("historyPosition", game.historyPosition);
    visit("historyLength", game.historyLength);
    visit("history", RecordedLetters(game));
    visit("solved", IsSolved(game) == 1);
    visit("board", game.board);
}

}  // namespace kelvarin
