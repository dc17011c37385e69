#include "puzzles/puzzle_text.h"

#include <array>

#include "puzzles/puzzle_chars.h"

namespace kelvarin {
namespace {

constexpr char kNoChar = 0;

// The inverse of the reader's character table, taken from it: for each code
// the printable character that reads as it. The space also reads as Floor
// but is left out, so that floor shows as "-".
std::array<char, CellCodeCount> WriterTable() {
    std::array<char, CellCodeCount> chars{};
    chars.fill(kNoChar);
    for (int character = '!'; character <= '~'; ++character) {
        const auto code = PuzzleCharCode(static_cast<unsigned char>(character));
        if (code && chars[*code] == kNoChar) chars[*code] = static_cast<char>(character);
    }
    return chars;
}

}  // namespace

std::string PuzzleText(const Board& board, int width, int height) {
    static const std::array<char, CellCodeCount> chars = WriterTable();
    std::string text;
    text.reserve(static_cast<std::size_t>((width + 1) * height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const CellCode code = board[static_cast<std::size_t>(CellIndex(row, col))];
            const char character = IsCellCode(code) ? chars[code] : kNoChar;
            if (character == kNoChar) return {};
            text += character;
        }
        text += '\n';
    }
    return text;
}

}  // namespace kelvarin
