#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// The fields keep the order and widths of the record's design with no byte
// between them, so that comparing two records byte for byte, as the tests and
// the fuzz targets do to show that a refused operation changed nothing,
// compares the fields and nothing else.
static_assert(std::is_standard_layout_v<GameState> && std::is_trivially_copyable_v<GameState>,
              "the game record is a plain record, copied and compared as bytes");
static_assert(std::is_same_v<decltype(GameState::historyLength), std::int32_t> &&
                  std::is_same_v<decltype(GameState::historyPosition), std::int32_t> &&
                  std::is_same_v<decltype(GameState::width), std::int32_t> &&
                  std::is_same_v<decltype(GameState::height), std::int32_t> &&
                  std::is_same_v<decltype(GameState::playerRow), std::int32_t> &&
                  std::is_same_v<decltype(GameState::playerCol), std::int32_t>,
              "the counters, the size and the player's square are signed 32-bit integers");
static_assert(offsetof(GameState, history) == CellCount, "the history follows the board");
static_assert(offsetof(GameState, historyLength) == CellCount + HistoryCapacity,
              "the counters follow the history's letters");
static_assert(offsetof(GameState, historyPosition) == offsetof(GameState, historyLength) + 4 &&
                  offsetof(GameState, width) == offsetof(GameState, historyPosition) + 4 &&
                  offsetof(GameState, height) == offsetof(GameState, width) + 4 &&
                  offsetof(GameState, playerRow) == offsetof(GameState, height) + 4 &&
                  offsetof(GameState, playerCol) == offsetof(GameState, playerRow) + 4,
              "six 32-bit fields in a row");
static_assert(sizeof(GameState) == offsetof(GameState, playerCol) + 4,
              "no padding after the last field");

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
