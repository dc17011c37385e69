#include "model/moves.h"

#include <array>
#include <cstddef>
#include <optional>

#include "model/carry.h"
#include "model/cell_content.h"
#include "model/move_kind.h"

namespace kelvarin {
namespace {

// Every rule is written for the side the move leaves by, so one set of
// rules serves all four directions: they are quarter turns of each other.
constexpr std::optional<MoveKind> KindFrom(const CellContent& p, Side front) {
    if (!p.player) return std::nullopt;
    if (p.large.present && p.large.open != front) return MoveKind::LargeBoxMove;
    if (p.small.present && p.small.open != front) return MoveKind::SmallBoxMove;
    return MoveKind::Step;
}

constexpr bool IsFloor(const CellContent& q) { return q == CellContent{}; }

constexpr const Box& OuterBox(const CellContent& c) { return c.large.present ? c.large : c.small; }

constexpr bool Accepts(MoveKind kind, const CellContent& q, Side back) {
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

// The rules evaluated once for every byte, so that a move is a few lookups.
constexpr int kKindCount = 3;
constexpr std::uint8_t kRefused = 0;

using ByteTable = std::array<std::uint8_t, 256>;

struct MoveTables {
    std::array<ByteTable, DirectionCount> kindPlusOne{};    // kRefused when P cannot move
    std::array<ByteTable, DirectionCount> acceptedKinds{};  // bit k: Q takes a move of kind k
};

constexpr MoveTables TabulateMoves() {
    MoveTables tables;
    for (int d = 0; d < DirectionCount; ++d) {
        const Side front = FrontSide(static_cast<Direction>(d));
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const CellContent content = ContentOf(static_cast<CellCode>(byte));
            const auto kind = KindFrom(content, front);
            tables.kindPlusOne[d][byte] = kind ? static_cast<std::uint8_t>(*kind) + 1 : kRefused;
            for (int k = 0; k < kKindCount; ++k) {
                if (Accepts(static_cast<MoveKind>(k), content, Opposite(front))) {
                    tables.acceptedKinds[d][byte] |= static_cast<std::uint8_t>(1 << k);
                }
            }
        }
    }
    return tables;
}

constexpr MoveTables kMoves = TabulateMoves();

std::optional<MoveKind> KindOfMove(Direction direction, CellCode p, CellCode q) {
    // Both lookups are independent, so neither waits for the other.
    const std::uint8_t kindPlusOne = kMoves.kindPlusOne[direction][p];
    const std::uint8_t acceptedKinds = kMoves.acceptedKinds[direction][q];
    if (kindPlusOne == kRefused || !(acceptedKinds & (1 << (kindPlusOne - 1)))) return std::nullopt;
    return static_cast<MoveKind>(kindPlusOne - 1);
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
    const std::optional<MoveKind> kind = KindOfMove(direction, p, q);
    if (!kind) return 0;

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
