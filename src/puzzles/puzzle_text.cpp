/*
 * Builds the text row by row and drops all of it at the first square without a character, so the
 * caller never gets part of a puzzle.
 */
#include "puzzles/puzzle_text.h"

#include "puzzles/puzzle_chars.h"

namespace kelvarin {

std::string PuzzleText(const Board& board, int width, int height) {
    std::string text;
    // The extra column is each row's line feed: 5 x 5 squares take 30 characters.
    text.reserve(static_cast<std::size_t>((width + 1) * height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const CellCode code = board[static_cast<std::size_t>(CellIndex(row, col))];
            const char character = PuzzleCharOf(code);
            if (character == 0) return {};
            text += character;
        }
        text += '\n';
    }
    return text;
}

}  // namespace kelvarin
