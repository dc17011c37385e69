#include <gtest/gtest.h>

#include "game_fixture.h"
#include "model/cell_content.h"
#include "model/moves.h"
#include "solver/move_table.h"

namespace kelvarin {
namespace {

using solver::Carries;

// What the search makes of a move: which boxes go along with the player.
CellContent Without(CellContent content, bool large, bool small) {
    if (large) content.large = {};
    if (small) content.small = {};
    content.player = false;
    return content;
}

// Every pair of contents in every direction: the table says what moves, and
// the squares the search rebuilds from that are the ones MovePlayer writes.
TEST(SolverMoves, TableCarriesWhatMovePlayerCarries) {
    int accepted = 0;
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        for (int p = 0; p < solver::kContentKeys; ++p) {
            const CellContent from = solver::ContentOfKey(p, true);
            for (int q = 0; q < solver::kContentKeys; ++q) {
                const CellContent to = solver::ContentOfKey(q, false);
                if (CodeOf(from) == NoCode || CodeOf(to) == NoCode) continue;
                auto game = testing::GameWithPlayer(5, 5, CodeOf(from));
                CellAt(*game, 5 + RowStep(direction), 5 + ColStep(direction)) = CodeOf(to);
                const int moved = MovePlayer(*game, direction);
                const Carries carries = solver::Moves()[d][p][q];
                SCOPED_TRACE(::testing::Message() << d << " " << p << " " << q);
                ASSERT_EQ(moved == 1, carries != Carries::Refused);
                if (!moved) continue;
                ++accepted;
                const bool large = carries == Carries::LargeBox;
                const bool small = large ? from.small.present : carries == Carries::SmallBox;
                CellContent after = to;
                if (large) after.large = from.large;
                if (small) after.small = from.small;
                after.player = true;
                EXPECT_EQ(CellAt(*game, 5, 5), CodeOf(Without(from, large, small)));
                EXPECT_EQ(CellAt(*game, game->playerRow, game->playerCol), CodeOf(after));
            }
        }
    }
    EXPECT_EQ(accepted, 4 * 165);
}

}  // namespace
}  // namespace kelvarin
