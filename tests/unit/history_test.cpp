/*
 * Checks undo and redo against MovePlayer: a state is copied, moves are made, taken back and made
 * again, and the copies are compared. The history is an array of letters with two counters: undo
 * reads the letter just before historyPosition, redo the one at it, and historyLength marks where
 * the redoable letters end. The later tests write damaged records straight into these fields and
 * expect the steps, and the commands built on them, to stop without touching the game.
 */
#include "model/history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "app/game_commands.h"
#include "app/script.h"
#include "game_fixture.h"
#include "model/cell_content.h"
#include "model/move_kind.h"
#include "model/moves.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin {
namespace {

using testing::Builtin;

using testing::GameWithPlayer;

// Leaves out the history fields, which rightly differ after an undo: the letter stays in the array
// and the length stays one higher, so a memcmp of the whole state would fail.
bool SameBoardAndPlayer(const GameState& a, const GameState& b) {
    return a.board == b.board && a.playerRow == b.playerRow && a.playerCol == b.playerCol;
}

TEST(UndoRedo, EveryMoveIsUndoneAndRedoneExactly) {
    int moves = 0;
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        // Codes without a player are tried too; MovePlayer refuses them and the continue below
        // skips them.
        for (int p = 0; p < CellCodeCount; ++p) {
            for (int q = 0; q < CellCodeCount; ++q) {
                auto game = GameWithPlayer(10, 10, static_cast<CellCode>(p));
                CellAt(*game, 10 + RowStep(direction), 10 + ColStep(direction)) =
                    static_cast<CellCode>(q);
                // Starting at 7 instead of 0 shows that the counters move from where they stand:
                // the move gives 8 and 8, undo 7 and 8, redo 8 and 8.
                game->historyPosition = game->historyLength = 7;
                const auto before = std::make_unique<GameState>(*game);
                if (MovePlayer(*game, direction) == 0) continue;
                ++moves;
                const auto after = std::make_unique<GameState>(*game);
                UndoMove(*game);
                ASSERT_TRUE(SameBoardAndPlayer(*game, *before)) << d << " " << p << " " << q;
                EXPECT_EQ(game->historyPosition, 7);
                EXPECT_EQ(game->historyLength, 8);
                ASSERT_EQ(RedoMove(*game), 1);
                ASSERT_TRUE(SameBoardAndPlayer(*game, *after)) << d << " " << p << " " << q;
                EXPECT_EQ(game->historyPosition, 8);
                EXPECT_EQ(game->historyLength, 8);
            }
        }
    }
    // Keeps the loop from passing because too few moves were accepted: each direction accepts 81
    // steps, 42 small box moves and 42 large box moves, and 4 * 165 = 660.
    EXPECT_EQ(moves, 660);
}

// A lower-case letter means that the player walks alone, U that the small box goes along, N that
// the large box does. In the third case the small box opens east, so its closed north wall takes
// it out of the large box, which opens north and stays behind.
struct UndoExample {
    CellCode below;
    CellCode above;
    CellCode belowAfterMove;
    CellCode aboveAfterMove;
    char letter;
};

// The player stands below and moves Up; undo brings both squares back.
TEST(UndoRedo, WorkedExamplesUp) {
    const UndoExample cases[] = {
        {MarkedLargeN_MarkedSmallN_Player, Floor, MarkedLargeN_MarkedSmallN, Player, 'u'},
        {Player, LargeS, Floor, LargeS_Player, 'u'},
        {MarkedLargeN_MarkedSmallE_Player, Floor, MarkedLargeN, MarkedSmallE_Player, 'U'},
        {SmallE_Player, LargeS, Floor, LargeS_SmallE_Player, 'U'},
        {LargeE_Player, Floor, Floor, LargeE_Player, 'N'},
    };
    for (const UndoExample& c : cases) {
        auto game = GameWithPlayer(6, 4, c.below);
        CellAt(*game, 5, 4) = c.above;
        ASSERT_EQ(MovePlayer(*game, Up), 1);
        EXPECT_EQ(game->history[0], c.letter);
        EXPECT_EQ(CellAt(*game, 6, 4), c.belowAfterMove);
        EXPECT_EQ(CellAt(*game, 5, 4), c.aboveAfterMove);
        UndoMove(*game);
        EXPECT_EQ(CellAt(*game, 6, 4), c.below);
        EXPECT_EQ(CellAt(*game, 5, 4), c.above);
        EXPECT_EQ(game->playerRow, 6);
        EXPECT_EQ(game->playerCol, 4);
    }
}

// The letter gives only the direction and is dereferenced unchecked, so pass move letters only.
// MovePlayer picks the recorded letter itself: in puzzle 1 the fourth move of "uldrr" is stored as
// R, since the player then stands in a small box open to the north. A refused move goes unnoticed
// here.
void Play(GameState& game, std::string_view letters) {
    for (char letter : letters) MovePlayer(game, *LetterDirection(letter));
}

TEST(UndoRedo, DoNothingRightAfterLoading) {
    auto game = Builtin(4);
    const auto loaded = std::make_unique<GameState>(*game);
    UndoMove(*game);
    EXPECT_EQ(RedoMove(*game), 0);
    EXPECT_EQ(std::memcmp(loaded.get(), game.get(), sizeof(GameState)), 0);
}

TEST(UndoRedo, UndosThenRedosRebuildTheGameAndKeepTheLength) {
    auto game = Builtin(1);
    Play(*game, "uldrr");
    const auto solved = std::make_unique<GameState>(*game);
    for (int i = 0; i < 5; ++i) UndoMove(*game);
    EXPECT_EQ(game->historyPosition, 0);
    EXPECT_EQ(game->historyLength, 5);
    // Only board and player can match a fresh puzzle: the five letters are still stored for the
    // redos below.
    EXPECT_TRUE(SameBoardAndPlayer(*game, *Builtin(1)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RedoMove(*game), 1);
    EXPECT_EQ(RedoMove(*game), 0);
    EXPECT_EQ(std::memcmp(solved.get(), game.get(), sizeof(GameState)), 0);
}

TEST(UndoRedo, ANewMoveEndsTheRedoListButARefusedOneKeepsIt) {
    auto game = Builtin(1);
    Play(*game, "uldrr");
    UndoMove(*game);
    UndoMove(*game);
    EXPECT_EQ(MovePlayer(*game, Left), 0);  // the small box meets the wall
    EXPECT_EQ(game->historyLength, 5);
    EXPECT_EQ(MovePlayer(*game, Up), 1);
    // Two undos left position 3 and length 5; the accepted move writes slot 3, and both counters
    // become 4.
    EXPECT_EQ(game->historyLength, game->historyPosition);
    EXPECT_EQ(RedoMove(*game), 0);
}

// Records that only a change from outside can make: the letter before the
// position is no move letter, or the squares it names are off the board.
struct BrokenRecord {
    const char* what;
    char letter;
    int playerRow;
    int playerCol;
};

// In the last two records the player's square is on the board but the one the move came from is
// not: undoing u looks one row down, undoing W one column to the right, both at BoardSize.
constexpr BrokenRecord kBrokenRecords[] = {
    {"no move letter", 'x', 5, 5},
    {"a terminator", '\0', 5, 5},
    {"the player off the board", 'u', -1, 5},
    {"the square before the move off the board", 'u', BoardSize - 1, 5},
    {"the square before a large box move off the board", 'W', 5, BoardSize - 1},
};

// The letter fills slots 0 and 1 with the position between them, so undo and redo both meet it.
// Changing playerRow and playerCol does not move the Player code, which stays at 5, 5.
std::unique_ptr<GameState> WithBrokenRecord(const BrokenRecord& record) {
    auto game = GameWithPlayer(5, 5, Player);
    game->history[0] = record.letter;
    game->history[1] = record.letter;
    game->historyPosition = 1;
    game->historyLength = 2;
    game->playerRow = record.playerRow;
    game->playerCol = record.playerCol;
    return game;
}

TEST(UndoRedo, RefusedStepsSaySoAndChangeNothing) {
    for (const BrokenRecord& record : kBrokenRecords) {
        auto game = WithBrokenRecord(record);
        const auto before = std::make_unique<GameState>(*game);
        EXPECT_EQ(UndoMove(*game), 0) << record.what;
        EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0) << record.what;
        EXPECT_EQ(RedoMove(*game), 0) << record.what;
        EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0) << record.what;
    }
    auto game = Builtin(1);
    EXPECT_EQ(UndoMove(*game), 0);  // nothing to undo
    Play(*game, "u");
    EXPECT_EQ(UndoMove(*game), 1);
    EXPECT_EQ(RedoMove(*game), 1);
}

// Restart and every command built on undo or redo stop at a refused step
// instead of trying it again for ever.
TEST(UndoRedo, CommandsEndOnRefusedSteps) {
    for (const BrokenRecord& record : kBrokenRecords) {
        auto game = WithBrokenRecord(record);
        const auto before = std::make_unique<GameState>(*game);
        // A loop that ignored the refusal would hang here, so returning at all is part of the
        // check.
        RestartGame(*game);
        EXPECT_FALSE(UndoCommand(*game)) << record.what;
        EXPECT_FALSE(RedoCommand(*game)) << record.what;
        RunScript(*game, ShellState{}, "^<>^");
        EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0) << record.what;
    }
    // A sound move on top of a broken one: Restart takes back what it can.
    auto game = Builtin(1);
    Play(*game, "ul");
    // Spoils the first of two moves. Restart undoes the l, which brings the player from 1, 1 back
    // to 1, 2, then meets the x and stops at position 1.
    game->history[0] = 'x';
    RestartGame(*game);
    EXPECT_EQ(game->historyPosition, 1);
    EXPECT_EQ(game->historyLength, 2);
    EXPECT_EQ(CellAt(*game, 1, 2), Player);
}

}  // namespace
}  // namespace kelvarin
