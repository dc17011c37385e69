/*
 * Reads facts off a board without changing it: how many boxes of each kind it holds, and whether a
 * gap in the walls lets the player out. The count unpacks each cell code and tallies both boxes it
 * may hold. The other answer comes from a flood from the player's square, which passes through
 * boxes and stops at the first square beyond the puzzle's width or height.
 */
#include "puzzles/puzzle_facts.h"

#include <array>
#include <cstddef>

#include "model/cell_content.h"
#include "model/direction.h"

namespace kelvarin {
namespace {

void CountBox(const Box& box, int& plain, int& marked) {
    if (!box.present) return;
    ++(box.marked ? marked : plain);
}

bool InsideRectangle(const GameState& game, int row, int col) {
    return row < game.height && col < game.width;
}

}  // namespace

BoxCounts CountBoxes(const GameState& game) {
    BoxCounts counts;
    for (const CellCode code : game.board) {
        const CellContent content = ContentOf(code);
        CountBox(content.large, counts.large, counts.markedLarge);
        CountBox(content.small, counts.small, counts.markedSmall);
    }
    return counts;
}

bool PlayerCanLeaveRectangle(const GameState& game) {
    if (!OnBoard(game.playerRow, game.playerCol)) return false;
    std::array<bool, CellCount> seen{};
    std::array<int, CellCount> queue;
    std::size_t head = 0;
    std::size_t tail = 0;
    const int start = CellIndex(game.playerRow, game.playerCol);
    seen[static_cast<std::size_t>(start)] = true;
    queue[tail++] = start;
    while (head < tail) {
        const int row = queue[head] / BoardSize;
        const int col = queue[head++] % BoardSize;
        // Tested as a square leaves the queue, so a player who starts outside the rectangle also
        // gets true.
        if (!InsideRectangle(game, row, col)) return true;
        for (int d = 0; d < DirectionCount; ++d) {
            const auto direction = static_cast<Direction>(d);
            const int nextRow = row + RowStep(direction);
            const int nextCol = col + ColStep(direction);
            if (!OnBoard(nextRow, nextCol)) continue;
            const auto next = static_cast<std::size_t>(CellIndex(nextRow, nextCol));
            if (seen[next] || ContentOf(game.board[next]).wall) continue;
            // Marked when queued, not when visited, so a square enters the queue at most once and
            // CellCount entries are enough.
            seen[next] = true;
            queue[tail++] = static_cast<int>(next);
        }
    }
    return false;
}

}  // namespace kelvarin
