/*
 * Reduces a game to a plan of its inner squares and measures how alike two plans are.
 * PlanSimilarity turns and mirrors one plan in all eight ways, slides it over the other and keeps
 * the best overlap. A plan's cells are stored row by row, so its row and column counts must match
 * the cell list.
 */
#include "generator/plan.h"

#include <algorithm>
#include <array>

#include "model/cell_content.h"
#include "solver/region.h"

namespace kelvarin::generator {
namespace {

// A turn or mirror of the plan: `quarterTurns` clockwise, after a mirror
// left to right when `mirrored`. Each box's opening turns with it.
CellCode Transformed(CellCode code, int quarterTurns, bool mirrored) {
    CellContent content = ContentOf(code);
    const auto turn = [&](Box& box) {
        if (!box.present) return;
        // The mirror comes before the turns, as it does for the squares in Transform. An opening
        // to E becomes W, then N after one clockwise turn; N and S are unchanged by the mirror.
        if (mirrored && (box.open == Side::E || box.open == Side::W)) box.open = Opposite(box.open);
        for (int i = 0; i < quarterTurns; ++i) box.open = TurnClockwise(box.open);
    };
    turn(content.large);
    turn(content.small);
    return CodeOf(content);
}

Plan Transform(const Plan& plan, int quarterTurns, bool mirrored) {
    Plan out = plan;
    if (quarterTurns % 2 == 1) std::swap(out.rows, out.cols);
    for (int row = 0; row < plan.rows; ++row) {
        for (int col = 0; col < plan.cols; ++col) {
            int r = row;
            int c = mirrored ? plan.cols - 1 - col : col;
            // These follow the size of the grid through each turn, because the formula needs the
            // row count before that turn. In a plan of 2 rows and 3 columns, (0, 2) goes to (2, 1)
            // in one turn, which is cell 2 * 2 + 1 = 5 of the new plan.
            int rows = plan.rows;
            int cols = plan.cols;
            for (int i = 0; i < quarterTurns; ++i) {
                // A clockwise quarter turn takes (r, c) to (c, rows - 1 - r).
                const int turnedRow = c;
                c = rows - 1 - r;
                r = turnedRow;
                std::swap(rows, cols);
            }
            out.cells[static_cast<std::size_t>(r * out.cols + c)] =
                Transformed(plan.cells[static_cast<std::size_t>(row * plan.cols + col)],
                            quarterTurns, mirrored);
        }
    }
    return out;
}

int OpenSquares(const Plan& plan) {
    return static_cast<int>(std::count_if(plan.cells.begin(), plan.cells.end(),
                                          [](CellCode code) { return code != Wall; }));
}

// With b's square (r, c) over a's (r + dr, c + dc).
double Overlaid(const Plan& a, const Plan& b, int dr, int dc, int open) {
    int same = 0;
    int both = 0;
    for (int row = 0; row < b.rows; ++row) {
        const int ar = row + dr;
        // Squares that hang over the edge are not counted as shared, so they lower the result
        // through `either`.
        if (ar < 0 || ar >= a.rows) continue;
        for (int col = 0; col < b.cols; ++col) {
            const int ac = col + dc;
            if (ac < 0 || ac >= a.cols) continue;
            const CellCode x = a.cells[static_cast<std::size_t>(ar * a.cols + ac)];
            const CellCode y = b.cells[static_cast<std::size_t>(row * b.cols + col)];
            if (x == Wall || y == Wall) continue;
            ++both;
            same += x == y;
        }
    }
    // `open` is the sum of both plans' open squares, so shared ones are in it twice. With 20 and
    // 22 open, 18 shared and 15 of those equal, the result is 15 / (42 - 18) = 0.625.
    const int either = open - both;
    // Two plans without an open square count as equal, which also avoids dividing by zero.
    return either > 0 ? static_cast<double>(same) / either : 1.0;
}

}  // namespace

Plan PlanOf(const GameState& game) {
    Plan plan;
    // Leaves out the outermost ring of squares; a game too small to have an inside gives an empty
    // plan.
    plan.rows = std::max(0, game.height - 2);
    plan.cols = std::max(0, game.width - 2);
    const solver::Region region = solver::FindRegion(game);
    for (int row = 1; row <= plan.rows; ++row) {
        for (int col = 1; col <= plan.cols; ++col) {
            const auto square = static_cast<std::size_t>(CellIndex(row, col));
            CellCode code = game.board[square];
            // Squares outside the region become walls, so differences there do not make two plans
            // look less alike.
            if (region.cellOfSquare[square] == solver::kNoCell) code = Wall;
            // The player's square counts as floor, so moving the start alone does not make a new
            // plan.
            if (code == Player) code = Floor;
            plan.cells.push_back(code);
        }
    }
    return plan;
}

double PlanSimilarity(const Plan& a, const Plan& b) {
    const int openA = OpenSquares(a);
    double best = 0;
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirrored : {false, true}) {
            const Plan t = Transform(b, turns, mirrored);
            const int open = openA + OpenSquares(t);
            // Slides the smaller plan along inside the larger: 6 rows against 4 gives offsets 0 to
            // 2, 4 against 6 gives -2 to 0, and equal sizes give just 0.
            for (int dr = std::min(0, a.rows - t.rows); dr <= std::max(0, a.rows - t.rows); ++dr) {
                for (int dc = std::min(0, a.cols - t.cols); dc <= std::max(0, a.cols - t.cols);
                     ++dc) {
                    best = std::max(best, Overlaid(a, t, dr, dc, open));
                }
            }
        }
    }
    return best;
}

}  // namespace kelvarin::generator
