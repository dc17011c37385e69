/*
 * Measures a puzzle's plan, taking a square as floor exactly when the region gives it a cell. One
 * pass over the squares inside the border counts floor, corridors and boxes; two more look for
 * rows and columns without floor.
 */
#include "rating/shape.h"

#include "model/cell_content.h"

namespace kelvarin::rating {
namespace {

bool Reached(const solver::Region& region, int row, int col) {
    // The board check has to come first, as it guards the index.
    return OnBoard(row, col) &&
           region.cellOfSquare[static_cast<std::size_t>(CellIndex(row, col))] != solver::kNoCell;
}

}  // namespace

Shape ShapeOf(const GameState& game, const solver::Region& region) {
    Shape shape;
    const int innerRows = game.height - 2;
    const int innerCols = game.width - 2;
    // Both sides are tested because two negative ones would multiply to a positive area: a 1 x 1
    // board would give -1 * -1 = 1.
    shape.innerArea = innerRows > 0 && innerCols > 0 ? innerRows * innerCols : 0;
    for (int row = 1; row <= innerRows; ++row) {
        for (int col = 1; col <= innerCols; ++col) {
            if (!Reached(region, row, col)) continue;
            ++shape.floor;
            const bool walledAcross =
                !Reached(region, row - 1, col) && !Reached(region, row + 1, col);
            const bool walledAlong =
                !Reached(region, row, col - 1) && !Reached(region, row, col + 1);
            // A square walled in both ways still counts once.
            shape.corridors += walledAcross || walledAlong;
            const CellContent content =
                ContentOf(game.board[static_cast<std::size_t>(CellIndex(row, col))]);
            // Boxes on squares outside the region were skipped above and are not counted.
            shape.boxes +=
                static_cast<int>(content.large.present) + static_cast<int>(content.small.present);
        }
    }
    for (int row = 1; row <= innerRows; ++row) {
        bool wall = true;
        for (int col = 1; col <= innerCols && wall; ++col) wall = !Reached(region, row, col);
        shape.wallLines += wall;
    }
    for (int col = 1; col <= innerCols; ++col) {
        bool wall = true;
        for (int row = 1; row <= innerRows && wall; ++row) wall = !Reached(region, row, col);
        shape.wallLines += wall;
    }
    return shape;
}

}  // namespace kelvarin::rating
