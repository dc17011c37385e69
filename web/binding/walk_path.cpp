/*
 * Finds a shortest walk for the player over empty floor and spells it in move letters. The search
 * notes for each square it reaches which square and which direction led there, and the answer is
 * built from those notes. The note of the previous square doubles as the visited mark, so a square
 * is queued once at most and the queue never needs more than CellCount entries.
 */
#include "walk_path.h"

#include <array>

#include "model/cell_code.h"
#include "model/direction.h"
#include "model/move_kind.h"

namespace kelvarin::web {
namespace {

constexpr int NoSquare = -1;

// The game's width and height are not taken to fit the array, so BoardSize is tested as well, and
// all the bounds come before CellAt reads the cell.
bool IsFloorInside(const GameState& game, int row, int col) {
    return row >= 0 && col >= 0 && row < game.height && col < game.width && row < BoardSize &&
           col < BoardSize && CellAt(game, row, col) == CellCode::Floor;
}

}  // namespace

// A breadth-first search over the squares, each reached from the square
// before it on a shortest walk; then the walk read back from the target.
std::string WalkPath(const GameState& game, int row, int col) {
    const int startRow = game.playerRow;
    const int startCol = game.playerCol;
    if (!IsFloorInside(game, row, col) || startRow < 0 || startCol < 0 || startRow >= BoardSize ||
        startCol >= BoardSize || CellAt(game, startRow, startCol) != CellCode::Player) {
        return {};
    }
    std::array<int, CellCount> cameFrom;
    // Left unfilled, since an entry is read only for a square the search has reached and given a
    // direction.
    std::array<signed char, CellCount> cameBy;
    cameFrom.fill(NoSquare);
    std::array<int, CellCount> queue;
    int head = 0;
    int tail = 0;
    const int start = CellIndex(startRow, startCol);
    const int target = CellIndex(row, col);
    // The start names itself as its origin, which marks it visited so that the search never enters
    // it again.
    cameFrom[static_cast<std::size_t>(start)] = start;
    queue[static_cast<std::size_t>(tail++)] = start;
    while (head < tail && cameFrom[static_cast<std::size_t>(target)] == NoSquare) {
        const int square = queue[static_cast<std::size_t>(head++)];
        for (int d = 0; d < DirectionCount; ++d) {
            const auto direction = static_cast<Direction>(d);
            const int nextRow = square / BoardSize + RowStep(direction);
            const int nextCol = square % BoardSize + ColStep(direction);
            if (!IsFloorInside(game, nextRow, nextCol)) continue;
            const int next = CellIndex(nextRow, nextCol);
            if (cameFrom[static_cast<std::size_t>(next)] != NoSquare) continue;
            cameFrom[static_cast<std::size_t>(next)] = square;
            cameBy[static_cast<std::size_t>(next)] = static_cast<signed char>(d);
            queue[static_cast<std::size_t>(tail++)] = next;
        }
    }
    if (cameFrom[static_cast<std::size_t>(target)] == NoSquare) return {};
    std::string steps;
    // A walk of right, right, down is collected as down, right, right, hence the reversal on
    // return.
    for (int square = target; square != start;
         square = cameFrom[static_cast<std::size_t>(square)]) {
        steps += MoveLetter(
            {MoveKind::Step, static_cast<Direction>(cameBy[static_cast<std::size_t>(square)])});
    }
    return {steps.rbegin(), steps.rend()};
}

}  // namespace kelvarin::web
