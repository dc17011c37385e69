/*
 * Drives the game's move, undo, redo, restart and reload code with a byte string and aborts when a
 * result breaks a rule. The first byte picks a built-in puzzle; each later byte is a step, and
 * most steps also run their own inverse to compare snapshots taken around them. Some steps damage
 * the record on purpose, which clears a flag; from then until the next reload only the rules that
 * must hold for a damaged record are checked. Bounds are checked after every step, the whole board
 * once after the last.
 */
#include <array>
#include <cstring>
#include <memory>

#include "app/game_commands.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "model/cell_content.h"
#include "model/history.h"
#include "model/move_kind.h"
#include "model/moves.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin::fuzz {
namespace {

// What a move, an undo or a redo may change: the board, the player and the
// history's counts. Far cheaper to keep than the whole record.
struct Snapshot {
    Board board;
    std::int32_t playerRow, playerCol, historyPosition, historyLength;
};

Snapshot Take(const GameState& game) {
    return {game.board, game.playerRow, game.playerCol, game.historyPosition, game.historyLength};
}

bool SameBoard(const Board& a, const Board& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Board)) == 0;
}

bool Same(const Snapshot& snapshot, const GameState& game) {
    return SameBoard(snapshot.board, game.board) && snapshot.playerRow == game.playerRow &&
           snapshot.playerCol == game.playerCol &&
           snapshot.historyPosition == game.historyPosition &&
           snapshot.historyLength == game.historyLength;
}

// Leaves out the history counts, for comparing states whose counts rightly differ, such as the
// board before a move and after its undo.
bool SameBoardAndPlayer(const Snapshot& snapshot, const GameState& game) {
    return SameBoard(snapshot.board, game.board) && snapshot.playerRow == game.playerRow &&
           snapshot.playerCol == game.playerCol;
}

// Step codes, by the low four bits of a byte; the rest are moves, the
// direction in the low two bits.
enum Op : std::uint8_t {
    // Codes 0 to 3 and 11 to 15 have no name here and fall through to moves. Byte 0x14 has low
    // bits 4 and is an undo; byte 0x0E has low bits 14, so it moves in direction 14 & 3 = 2.
    Undo = 4,
    Redo,
    Restart,
    Reload,
    ChangeLetter,
    MovePlayerMark,
    NearlyFull,
};

class Driver {
  public:
    // The record outlives the driver and still holds what the last input left, so the puzzle is
    // loaded before the starting snapshot is taken. The shell state gets the same number so that a
    // later reload brings back this puzzle.
    Driver(GameState& game, int puzzle) : game_(game) {
        shell_.currentPuzzle = puzzle;
        LoadBuiltinPuzzle(game_, puzzle);
        start_ = Take(game_);
    }

    void Step(std::uint8_t op, std::uint8_t argument) {
        switch (op & 15) {
            case Undo:
                return CheckUndo();
            case Redo:
                return CheckRedo();
            case Restart:
                return CheckRestart();
            case Reload:
                FUZZ_CHECK(ReloadPuzzle(game_, shell_) == PuzzleFileResult::Loaded);
                FUZZ_CHECK(game_.historyPosition == 0 && game_.historyLength == 0);
                FUZZ_CHECK(SameBoardAndPlayer(start_, game_));
                // The checks above have just shown the record to be the starting one, so earlier
                // damage no longer counts.
                sound_ = true;
                return;
            case ChangeLetter:
                // A record changed from outside: undo and redo may refuse
                // it, and nothing may loop on it.
                if (game_.historyPosition > 0) {
                    // The slot before the position holds the letter of the latest applied move; at
                    // position 0 there is none, hence the guard.
                    game_.history[static_cast<std::size_t>(game_.historyPosition - 1)] =
                        static_cast<char>(argument);
                    sound_ = false;
                }
                return;
            case NearlyFull:
                // A long game without playing it: the letters before the
                // end are not the game's, but the history's end is reached.
                game_.historyPosition = game_.historyLength = HistoryCapacity - argument % 4;
                // Argument 6 gives 6 % 4 = 2, a history two letters short of its capacity, so two
                // more recorded moves fill it.
                sound_ = false;
                return;
            case MovePlayerMark:
                // The signed remainder gives rows from -63 to 63, so the mark can land off the
                // board: argument 200 becomes -56. The column, shifted first, stays between 0 and
                // 63.
                game_.playerRow = static_cast<std::int8_t>(argument) % 64;
                game_.playerCol = static_cast<std::int8_t>(argument >> 2) % 64;
                sound_ = false;
                return;
            default:
                return CheckMove(static_cast<Direction>(op & 3));
        }
    }

    // The counts must stay in range even for a damaged record. The player's square is looked up
    // only in a sound one, and only after it is known to be on the board.
    void CheckBounds() const {
        FUZZ_CHECK(game_.historyPosition >= 0);
        FUZZ_CHECK(game_.historyPosition <= game_.historyLength);
        FUZZ_CHECK(game_.historyLength <= HistoryCapacity);
        if (!sound_) return;
        FUZZ_CHECK(OnBoard(game_.playerRow, game_.playerCol));
        FUZZ_CHECK(ContentOf(CellAt(game_, game_.playerRow, game_.playerCol)).player);
    }

    // The moves keep every square a cell code and the players as many.
    void CheckWholeBoard() const {
        if (!sound_) return;
        for (CellCode code : game_.board) FUZZ_CHECK(IsCellCode(code));
        FUZZ_CHECK(Players(game_.board) == Players(start_.board));
    }

  private:
    static int Players(const Board& board) {
        // Built once, on the first call, so that counting players costs one table lookup a square.
        static const std::array<bool, 256> holdsPlayer = [] {
            std::array<bool, 256> table{};
            for (int byte = 0; byte < 256; ++byte) {
                table[byte] = ContentOf(static_cast<CellCode>(byte)).player;
            }
            return table;
        }();
        int players = 0;
        for (CellCode code : board) players += holdsPlayer[code];
        return players;
    }

    // A move, its undo and its redo: undo gives back the board before the
    // move exactly, redo the board after it.
    void CheckMove(Direction direction) {
        const Snapshot before = Take(game_);
        if (!MovePlayer(game_, direction)) {
            // A refused move must change nothing, in a damaged record too.
            FUZZ_CHECK(Same(before, game_));
            return;
        }
        if (!sound_) return;
        const Snapshot after = Take(game_);
        // The move writes its letter at the position it started from, which is read here before
        // undo and redo run over it.
        const char letter = game_.history[static_cast<std::size_t>(before.historyPosition)];
        FUZZ_CHECK(LetterDirection(letter) == direction);
        FUZZ_CHECK(after.historyPosition == before.historyPosition + 1);
        // A new move drops whatever could still be redone: from position 3 of 5 letters, both
        // counts become 4.
        FUZZ_CHECK(after.historyLength == after.historyPosition);
        FUZZ_CHECK(UndoMove(game_) == 1);
        FUZZ_CHECK(SameBoardAndPlayer(before, game_));
        FUZZ_CHECK(game_.historyPosition == before.historyPosition);
        // Compared with the length after the move, since undo keeps the letters for redo while the
        // move itself may have shortened the history.
        FUZZ_CHECK(game_.historyLength == after.historyLength);
        FUZZ_CHECK(RedoMove(game_) == 1);
        FUZZ_CHECK(Same(after, game_));
        FUZZ_CHECK(game_.history[static_cast<std::size_t>(before.historyPosition)] == letter);
    }

    void CheckUndo() {
        const Snapshot before = Take(game_);
        const bool acted = UndoCommand(game_);
        if (!acted) {
            FUZZ_CHECK(Same(before, game_));
            // In a sound record, undo may refuse only when no move is left to take back.
            if (sound_) FUZZ_CHECK(before.historyPosition == 0);
            return;
        }
        FUZZ_CHECK(game_.historyPosition == before.historyPosition - 1);
        FUZZ_CHECK(game_.historyLength == before.historyLength);
        if (!sound_) return;
        const Snapshot undone = Take(game_);
        // The redo and second undo test the round trip and leave the game one move back, as the
        // step asked.
        FUZZ_CHECK(RedoMove(game_) == 1);
        FUZZ_CHECK(Same(before, game_));
        FUZZ_CHECK(UndoMove(game_) == 1);
        FUZZ_CHECK(Same(undone, game_));
    }

    void CheckRedo() {
        const Snapshot before = Take(game_);
        const bool acted = RedoCommand(game_);
        if (!acted) {
            FUZZ_CHECK(Same(before, game_));
            // The mirror of undo: a sound record may refuse only at the end of its history.
            if (sound_) FUZZ_CHECK(before.historyPosition == before.historyLength);
            return;
        }
        FUZZ_CHECK(game_.historyPosition == before.historyPosition + 1);
        FUZZ_CHECK(game_.historyLength == before.historyLength);
        if (!sound_) return;
        const Snapshot redone = Take(game_);
        FUZZ_CHECK(UndoMove(game_) == 1);
        FUZZ_CHECK(Same(before, game_));
        FUZZ_CHECK(RedoMove(game_) == 1);
        FUZZ_CHECK(Same(redone, game_));
    }

    // Restart takes every move back, and redoing them all rebuilds the game
    // it started from; then it is restarted again.
    void CheckRestart() {
        const Snapshot before = Take(game_);
        RestartGame(game_);
        // A damaged letter may stop the restart partway, so position 0 is demanded only of a sound
        // record.
        FUZZ_CHECK(game_.historyPosition <= before.historyPosition);
        FUZZ_CHECK(game_.historyLength == before.historyLength);
        if (!sound_) return;
        FUZZ_CHECK(game_.historyPosition == 0);
        FUZZ_CHECK(SameBoardAndPlayer(start_, game_));
        // Counts up to the old position, not the length: from position 3 of 5 letters, three redos
        // rebuild the game and the two undone moves stay undone.
        for (int i = 0; i < before.historyPosition; ++i) FUZZ_CHECK(RedoMove(game_) == 1);
        FUZZ_CHECK(Same(before, game_));
        RestartGame(game_);
    }

    GameState& game_;
    ShellState shell_;
    Snapshot start_;
    // True while the board, player and history come only from the game's own steps. Any step that
    // writes to the record directly must clear it, or the strict checks would fail on damage the
    // driver did itself.
    bool sound_ = true;
};

}  // namespace

int GameDriver(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const auto game = std::make_unique<GameState>();
    Driver driver(*game, 1 + data[0] % BuiltinPuzzleCount);
    for (std::size_t i = 1; i < size; ++i) {
        // The argument is not consumed: the next byte is also the next step. Bytes 8 then 5 write
        // 5 over the latest letter, then redo. The last byte gets argument 0.
        const std::uint8_t argument = i + 1 < size ? data[i + 1] : 0;
        driver.Step(data[i], argument);
        driver.CheckBounds();
    }
    driver.CheckWholeBoard();
    return 0;
}

}  // namespace kelvarin::fuzz
