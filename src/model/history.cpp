/*
 * Walks the game back and forth along its recorded letters, with historyPosition marking the next
 * letter to redo. Undo carries the squares back itself, while redo plays the letter through
 * MovePlayer.
 */
#include "model/history.h"

#include <optional>

#include "model/carry.h"
#include "model/move_kind.h"
#include "model/moves.h"

namespace kelvarin {

int UndoMove(GameState& game) {
    if (game.historyPosition <= 0 || game.historyPosition > HistoryCapacity) return 0;
    const std::optional<Move> move =
        LetterMove(game.history[static_cast<std::size_t>(game.historyPosition - 1)]);
    if (!move) return 0;
    // The player came from b, against the letter's direction: after Right into column 5, b is
    // column 4.
    const int bRow = game.playerRow - RowStep(move->direction);
    const int bCol = game.playerCol - ColStep(move->direction);
    // Only a record changed from outside can name squares off the board or
    // squares that hold no cell code.
    if (!OnBoard(game.playerRow, game.playerCol) || !OnBoard(bRow, bCol)) return 0;
    if (!IsCellCode(CellAt(game, game.playerRow, game.playerCol)) ||
        !IsCellCode(CellAt(game, bRow, bCol))) {
        return 0;
    }

    // Every check comes before this first write, so a refused undo leaves the record unchanged.
    --game.historyPosition;
    CellCode& a = CellAt(game, game.playerRow, game.playerCol);
    CellCode& b = CellAt(game, bRow, bCol);
    // Both new codes are worked out before either square is overwritten, as a and b refer into the
    // board.
    const CarriedSquares before = Carry(move->kind, a, b);
    b = before.to;
    a = before.from;
    game.playerRow = bRow;
    game.playerCol = bCol;
    return 1;
}

int RedoMove(GameState& game) {
    if (game.historyPosition < 0 || game.historyPosition >= game.historyLength ||
        game.historyPosition >= HistoryCapacity) {
        return 0;
    }
    // Put back after the move, so the letters beyond this one can still be redone.
    const std::int32_t recordedLength = game.historyLength;
    const std::optional<Direction> direction =
        LetterDirection(game.history[static_cast<std::size_t>(game.historyPosition)]);
    if (!direction || !MovePlayer(game, *direction)) return 0;
    game.historyLength = recordedLength;
    return 1;
}

}  // namespace kelvarin
