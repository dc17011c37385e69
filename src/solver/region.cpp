#include "solver/region.h"

#include "model/cell_content.h"

namespace kelvarin::solver {
namespace {

bool Walkable(CellCode code) {
    const CellContent content = ContentOf(code);
    return !content.wall && !content.player;
}

// The square through a box's opening, or -1 off the board.
int InFront(int square, Side open) {
    constexpr std::array<Direction, 4> through{Right, Down, Left, Up};  // E, S, W, N
    const Direction d = through[static_cast<std::size_t>(open)];
    const int row = square / BoardSize + RowStep(d);
    const int col = square % BoardSize + ColStep(d);
    return OnBoard(row, col) ? CellIndex(row, col) : -1;
}

// Rule: the player enters a box only through its opening, from the square
// in front of it; a box moves only with the player inside it; a large box
// is carried onto the floor only, and a small box onto the floor or into an
// empty large box through its opening. So a box without the player whose
// opening faces a square the player never stands on (a wall, the edge of
// the board, another player's square, or another such box) never moves,
// and nothing ever enters its square: it stands as a wall.
std::array<bool, CellCount> FrozenBoxes(const GameState& start, int playerSquare) {
    std::array<bool, CellCount> frozen{};
    for (bool changed = true; changed;) {
        changed = false;
        for (int square = 0; square < CellCount; ++square) {
            const CellContent content = ContentOf(start.board[static_cast<std::size_t>(square)]);
            if (frozen[square] || content.wall || content.player) continue;
            const Box& outer = content.large.present ? content.large : content.small;
            if (!outer.present) continue;
            const int front = InFront(square, outer.open);
            const bool closed =
                front < 0 || frozen[front] ||
                (front != playerSquare && !Walkable(start.board[static_cast<std::size_t>(front)]));
            if (closed) frozen[square] = changed = true;
        }
    }
    return frozen;
}

}  // namespace

Region FindRegion(const GameState& start, bool frozenBoxesAsWalls) {
    Region region;
    region.cellOfSquare.fill(kNoCell);
    if (!OnBoard(start.playerRow, start.playerCol)) return region;
    const int first = CellIndex(start.playerRow, start.playerCol);
    if (!ContentOf(start.board[static_cast<std::size_t>(first)]).player) return region;
    std::array<bool, CellCount> frozen{};
    if (frozenBoxesAsWalls) frozen = FrozenBoxes(start, first);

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
            if (Walkable(start.board[static_cast<std::size_t>(square)]) && !frozen[square]) {
                add(square);
            }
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
