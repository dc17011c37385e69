#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "model/game_state.h"
#include "model/move_kind.h"
#include "model/moves.h"

namespace kelvarin {

// The solution text: the game's move letters as plain text, written from
// the history and replayed through MovePlayer. Paste copies the text into a
// buffer of this size, terminator included, so a replay reads at most
// ReplayMaxLength characters of it.
inline constexpr std::size_t PasteBufferSize = 30000;
inline constexpr std::size_t ReplayMaxLength = PasteBufferSize - 1;

// The moves applied so far, one letter each, in order.
std::string_view ExportSolution(const GameState& game);

// Every recorded letter, the moves taken back and not made again included.
std::string_view RecordedLetters(const GameState& game);

// The part of a text that a replay looks at.
constexpr std::string_view ReplayedPart(std::string_view text) {
    return text.substr(0, std::min(text.size(), ReplayMaxLength));
}

// Makes a move for every move letter of the text, from where the game
// stands, and runs the action after every character, letter or not.
template <typename Action>
void ReplaySolution(GameState& game, std::string_view text, Action&& action) {
    for (char character : ReplayedPart(text)) {
        if (const auto direction = LetterDirection(character)) MovePlayer(game, *direction);
        action();
    }
}

}  // namespace kelvarin
