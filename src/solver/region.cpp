#include "solver/region.h"

#include "model/cell_content.h"

namespace kelvarin::solver {
namespace {

bool Walkable(CellCode code) {
    const CellContent content = ContentOf(code);
    return !content.wall && !content.player;
}

}  // namespace

Region FindRegion(const GameState& start) {
    Region region;
    region.cellOfSquare.fill(kNoCell);
    if (!OnBoard(start.playerRow, start.playerCol)) return region;
    const int first = CellIndex(start.playerRow, start.playerCol);
    if (!ContentOf(start.board[static_cast<std::size_t>(first)]).player) return region;

    auto add = [&](int square) {
        region.cellOfSquare[static_cast<std::size_t>(square)] =
            static_cast<std::int16_t>(region.squares.size());
        region.squares.push_back(static_cast<std::uint16_t>(square));
    };
    add(first);
    for (std::size_t i = 0; i < region.squares.size(); ++i) {
        const int row = region.squares[i] / BoardSize;
        const int col = region.squares[i] % BoardSize;
        for (int d = 0; d < DirectionCount; ++d) {
            const int r = row + RowStep(static_cast<Direction>(d));
            const int c = col + ColStep(static_cast<Direction>(d));
            if (!OnBoard(r, c)) continue;
            const int square = CellIndex(r, c);
            if (region.cellOfSquare[static_cast<std::size_t>(square)] != kNoCell) continue;
            if (Walkable(start.board[static_cast<std::size_t>(square)])) add(square);
        }
    }

    region.next.resize(region.squares.size());
    for (std::size_t i = 0; i < region.squares.size(); ++i) {
        const int row = region.squares[i] / BoardSize;
        const int col = region.squares[i] % BoardSize;
        for (int d = 0; d < DirectionCount; ++d) {
            const int r = row + RowStep(static_cast<Direction>(d));
            const int c = col + ColStep(static_cast<Direction>(d));
            region.next[i][static_cast<std::size_t>(d)] =
                OnBoard(r, c) ? region.cellOfSquare[static_cast<std::size_t>(CellIndex(r, c))]
                              : kNoCell;
        }
    }
    region.playerCell = 0;
    return region;
}

}  // namespace kelvarin::solver
