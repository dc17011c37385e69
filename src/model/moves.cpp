#include "model/moves.h"

#include <optional>

#include "model/carry.h"
#include "model/cell_content.h"
#include "model/move_kind.h"

namespace kelvarin {
namespace {

// Every rule is written for the side the move leaves by, so one set of
// rules serves all four directions: they are quarter turns of each other.
std::optional<MoveKind> KindFrom(const CellContent& p, Side front) {
    if (!p.player) return std::nullopt;
    if (p.large.present && p.large.open != front) return MoveKind::LargeBoxMove;
    if (p.small.present && p.small.open != front) return MoveKind::SmallBoxMove;
    return MoveKind::Step;
}

bool IsFloor(const CellContent& q) { return q == CellContent{}; }

const Box& OuterBox(const CellContent& c) { return c.large.present ? c.large : c.small; }

bool Accepts(MoveKind kind, const CellContent& q, Side back) {
    if (IsFloor(q)) return true;
    switch (kind) {
        case MoveKind::Step:
            return !q.wall && !q.player && OuterBox(q).open == back;
        case MoveKind::SmallBoxMove:
            return q.large.present && !q.small.present && !q.player && q.large.open == back;
        case MoveKind::LargeBoxMove:
            return false;
    }
    return false;
}

}  // namespace

int MovePlayer(GameState& game, Direction direction) {
    if (!IsDirection(direction)) return 0;
    if (game.historyPosition < 0 || game.historyPosition >= HistoryCapacity) return 0;
    if (!OnBoard(game.playerRow, game.playerCol)) return 0;
    const int qRow = game.playerRow + RowStep(direction);
    const int qCol = game.playerCol + ColStep(direction);
    if (!OnBoard(qRow, qCol)) return 0;

    CellCode& p = CellAt(game, game.playerRow, game.playerCol);
    CellCode& q = CellAt(game, qRow, qCol);
    const Side front = FrontSide(direction);
    const std::optional<MoveKind> kind = KindFrom(ContentOf(p), front);
    if (!kind || !Accepts(*kind, ContentOf(q), Opposite(front))) return 0;

    const CarriedSquares after = Carry(*kind, p, q);
    q = after.to;
    p = after.from;
    game.playerRow = qRow;
    game.playerCol = qCol;
    game.history[static_cast<std::size_t>(game.historyPosition)] = MoveLetter({*kind, direction});
    game.historyLength = ++game.historyPosition;
    return 1;
}

}  // namespace kelvarin
