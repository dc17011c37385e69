#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "model/game_state.h"
#include "render/atlas_layout.h"

namespace kelvarin {

// One rectangle copied unchanged from the atlas into the window.
struct TileCopy {
    std::int32_t srcX, srcY, dstX, dstY, width, height;
    constexpr bool operator==(const TileCopy&) const = default;
};

// The pieces of one cell code, placed relative to the cell's top-left corner;
// count is 0 for bytes 99..255, else 1..3.
struct CellPieces {
    std::array<TileCopy, 3> copies;
    int count;
};

const CellPieces& PiecesOf(CellCode code);

// Calls visit(const TileCopy&) for every copy of the whole 50 x 50 board in
// paint order (rows 0..49, columns 0..49, pieces in order), in window coordinates.
template <typename Visitor>
void ForEachBoardCopy(const Board& board, Visitor&& visit) {
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            const CellPieces& pieces =
                PiecesOf(board[static_cast<std::size_t>(CellIndex(row, col))]);
            for (int i = 0; i < pieces.count; ++i) {
                TileCopy placed = pieces.copies[static_cast<std::size_t>(i)];
                placed.dstX += col * TileSize;
                placed.dstY += row * TileSize;
                visit(std::as_const(placed));
            }
        }
    }
}

}  // namespace kelvarin
