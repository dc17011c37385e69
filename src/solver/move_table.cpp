/*
 * Finds what moves with the player by playing the game's own move on every pair of square contents
 * in every direction. The first call of Moves runs DeriveMoves, which turns keys into cell codes
 * and has Tried play each pair. All trials share one board, so each must leave it all floor for
 * the next.
 */
#include "solver/move_table.h"

#include <memory>
#include <optional>

#include "model/move_kind.h"
#include "model/moves.h"

namespace kelvarin::solver {
namespace {

Carries CarriesOf(MoveKind kind) {
    switch (kind) {
        case MoveKind::Step:
            return Carries::Nothing;
        case MoveKind::SmallBoxMove:
            return Carries::SmallBox;
        case MoveKind::LargeBoxMove:
            return Carries::LargeBox;
    }
    return Carries::Refused;
}

// The player's square in the middle of a floor board, its neighbour in front.
Carries Tried(GameState& game, Direction d, CellCode p, CellCode q) {
    constexpr int kRow = 2;
    constexpr int kCol = 2;
    const int qRow = kRow + RowStep(d);
    const int qCol = kCol + ColStep(d);
    CellAt(game, kRow, kCol) = p;
    CellAt(game, qRow, qCol) = q;
    game.playerRow = kRow;
    game.playerCol = kCol;
    // An empty history puts this move's letter at index 0, where it is read below.
    game.historyPosition = 0;
    game.historyLength = 0;
    const bool moved = MovePlayer(game, d) == 1;
    const char letter = game.history[0];
    // Cleared even after a refused move, since the codes were already placed.
    CellAt(game, kRow, kCol) = Floor;
    CellAt(game, qRow, qCol) = Floor;
    if (!moved) return Carries::Refused;
    return CarriesOf(LetterMove(letter)->kind);
}

MoveTable DeriveMoves() {
    MoveTable table{};
    auto game = std::make_unique<GameState>();
    game->board.fill(Floor);
    for (int d = 0; d < DirectionCount; ++d) {
        for (int p = 0; p < kContentKeys; ++p) {
            const CellCode pCode = CodeOf(ContentOfKey(p, true));
            for (int q = 0; q < kContentKeys; ++q) {
                const CellCode qCode = CodeOf(ContentOfKey(q, false));
                // Contents without a cell code cannot be put on the board, so they are refused
                // untried.
                table[d][p][q] = pCode == NoCode || qCode == NoCode
                                     ? Carries::Refused
                                     : Tried(*game, static_cast<Direction>(d), pCode, qCode);
            }
        }
    }
    return table;
}

}  // namespace

CellContent ContentOfKey(int contentKey, bool player) {
    // Key kBoxKeys, for example, gives large key 1 and small key 0.
    return CellContent{.large = BoxOfKey(LargeKeyOf(contentKey)),
                       .small = BoxOfKey(SmallKeyOf(contentKey)),
                       .player = player};
}

const MoveTable& Moves() {
    static const MoveTable table = DeriveMoves();
    return table;
}

}  // namespace kelvarin::solver
