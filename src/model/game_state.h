#pragma once

#include <array>
#include <cstdint>

#include "model/cell_code.h"

namespace kelvarin {

inline constexpr int BoardSize = 50;
inline constexpr int CellCount = BoardSize * BoardSize;
inline constexpr int HistoryCapacity = 30000;

// Square r, c is element r * BoardSize + c; row 0 is the top row.
using Board = std::array<CellCode, CellCount>;

// The one game record. The field order and widths are part of the design:
// the board, then the move history, then the puzzle's size and the player.
struct GameState {
    Board board;
    std::array<char, HistoryCapacity> history;
    std::int32_t historyLength;
    std::int32_t historyPosition;
    std::int32_t width;
    std::int32_t height;
    std::int32_t playerRow;
    std::int32_t playerCol;
};

constexpr bool OnBoard(int row, int col) {
    return row >= 0 && row < BoardSize && col >= 0 && col < BoardSize;
}

constexpr int CellIndex(int row, int col) { return row * BoardSize + col; }

inline CellCode& CellAt(GameState& game, int row, int col) {
    return game.board[static_cast<std::size_t>(CellIndex(row, col))];
}

inline CellCode CellAt(const GameState& game, int row, int col) {
    return game.board[static_cast<std::size_t>(CellIndex(row, col))];
}

}  // namespace kelvarin
