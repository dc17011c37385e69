/*
 * Checks the built-in puzzles against figures written out here, so a change to a puzzle's data may
 * have to be repeated here. The first tests look at freshly loaded puzzles, one plays a puzzle to
 * its end and beyond, and the rest load over a record already in use to see what is replaced and
 * what is kept.
 */
#include "puzzles/builtin_puzzles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game_fixture.h"
#include "model/completion.h"
#include "model/moves.h"

namespace kelvarin {
namespace {

using testing::Builtin;

// Rows and columns count from 0: {6, 4, 2, 4} is a room 6 wide and 4 high whose player starts in
// row 2, column 4.
struct PuzzleHeader {
    int width, height, playerRow, playerCol;
};

// Sizes and starting squares of the built-in puzzles, 1 to 18.
constexpr PuzzleHeader kHeaders[BuiltinPuzzleCount] = {
    {5, 5, 2, 2}, {5, 5, 2, 2}, {5, 5, 1, 1}, {5, 5, 2, 2}, {6, 6, 1, 3}, {6, 6, 1, 4},
    {6, 6, 1, 3}, {6, 6, 2, 2}, {7, 7, 5, 1}, {7, 7, 4, 1}, {7, 7, 3, 5}, {7, 7, 5, 5},
    {6, 4, 2, 4}, {7, 4, 2, 4}, {8, 4, 1, 2}, {8, 4, 2, 5}, {8, 4, 1, 5}, {7, 4, 1, 1},
};

TEST(BuiltinPuzzles, HaveTheirSizePlayerWallsAndAreUnsolved) {
    for (int number = 1; number <= BuiltinPuzzleCount; ++number) {
        SCOPED_TRACE(number);
        const PuzzleHeader& header = kHeaders[number - 1];
        auto game = Builtin(number);
        EXPECT_EQ(game->width, header.width);
        EXPECT_EQ(game->height, header.height);
        EXPECT_EQ(game->playerRow, header.playerRow);
        EXPECT_EQ(game->playerCol, header.playerCol);
        EXPECT_EQ(game->historyPosition, 0);
        EXPECT_EQ(game->historyLength, 0);
        EXPECT_EQ(IsSolved(*game), 0);
        int players = 0;
        // Goes over the whole board and not just the room, so that anything left outside it shows.
        // In puzzle 13, 6 wide and 4 high, row 3 and column 5 are border, and everything from row
        // 4 or column 6 on must be Floor.
        for (int row = 0; row < BoardSize; ++row) {
            for (int col = 0; col < BoardSize; ++col) {
                const CellCode code = CellAt(*game, row, col);
                const bool inside = row < header.height && col < header.width;
                const bool border = inside && (row == 0 || col == 0 || row == header.height - 1 ||
                                               col == header.width - 1);
                if (!inside) {
                    EXPECT_EQ(code, Floor);
                }
                if (border) {
                    EXPECT_EQ(code, Wall);
                }
                EXPECT_LE(code, MarkedSmallN);
                players += code == Player;
            }
        }
        EXPECT_EQ(players, 1);
        EXPECT_EQ(CellAt(*game, header.playerRow, header.playerCol), Player);
    }
}

TEST(BuiltinPuzzles, GridsHoldTheirBoxes) {
    struct Cell {
        int puzzle, row, col;
        CellCode code;
    };
    // The Wall of puzzle 9 stands in column 5 of a room 7 wide, inside the border, where the test
    // above does not look for walls.
    const Cell cells[] = {
        {1, 2, 1, MarkedSmallN},  {1, 2, 3, MarkedLargeW},  {3, 1, 3, LargeW},
        {6, 2, 2, MarkedSmallW},  {6, 3, 3, SmallE},        {9, 1, 1, MarkedSmallS},
        {9, 1, 5, Wall},          {11, 4, 5, MarkedLargeW}, {12, 5, 4, MarkedLargeN},
        {16, 2, 6, MarkedLargeN}, {18, 2, 3, MarkedSmallE}, {18, 1, 3, MarkedLargeW},
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(CellAt(*Builtin(cell.puzzle), cell.row, cell.col), cell.code) << cell.puzzle;
    }
}

TEST(BuiltinPuzzles, PuzzleOneIsSolvedByUpLeftDownRightRight) {
    auto game = Builtin(1);
    // From row 2, column 2 the player walks up and left to row 1, column 1, steps down into the
    // small box at row 2, column 1, and takes it two squares right into the large box at column 3.
    // Only those last two are box moves, hence the capitals.
    for (Direction d : {Up, Left, Down, Right, Right}) ASSERT_EQ(MovePlayer(*game, d), 1);
    EXPECT_EQ(std::string_view(game->history.data(), 5), "uldRR");
    EXPECT_EQ(CellAt(*game, 2, 3), MarkedLargeW_MarkedSmallN_Player);
    EXPECT_EQ(IsSolved(*game), 1);
    // Moves go on after the puzzle is solved: the small box can leave again.
    EXPECT_EQ(MovePlayer(*game, Left), 1);
    EXPECT_EQ(game->history[5], 'L');
    EXPECT_EQ(IsSolved(*game), 0);
}

TEST(BuiltinPuzzles, LoadingAgainGivesTheSameFreshGameAndLeavesNothingBehind) {
    auto game = Builtin(12);
    MovePlayer(*game, Up);
    // Puzzle 12 is 7 by 7 and puzzle 13 only 6 by 4, so squares of the larger room that were not
    // cleared would make the boards differ.
    LoadBuiltinPuzzle(*game, 13);
    auto fresh = Builtin(13);
    EXPECT_EQ(game->board, fresh->board);
    LoadBuiltinPuzzle(*game, 12);
    MovePlayer(*game, Up);
    LoadBuiltinPuzzle(*game, 12);
    EXPECT_EQ(std::memcmp(game->board.data(), Builtin(12)->board.data(), CellCount), 0);
    EXPECT_EQ(game->historyPosition, 0);
}

// Loading a built-in puzzle replaces every field of the record but the
// stored letters, which only the history counters put out of use.
TEST(BuiltinPuzzles, ReplaceTheWholeRecordButTheStoredLetters) {
    constexpr unsigned char kStale = 0x5a;
    for (int number = 1; number <= BuiltinPuzzleCount; ++number) {
        SCOPED_TRACE(number);
        auto game = std::make_unique<GameState>();
        std::memset(game.get(), kStale, sizeof(GameState));
        LoadBuiltinPuzzle(*game, number);
        auto expected = Builtin(number);
        // The loader leaves the letters alone, so the expected record gets the same stale bytes
        // there. In any other field, a stale byte left behind fails the comparison.
        expected->history.fill(static_cast<char>(kStale));
        EXPECT_EQ(std::memcmp(game.get(), expected.get(), sizeof(GameState)), 0);
    }
}

TEST(BuiltinPuzzles, ANumberOutsideTheSetClearsTheBoardButKeepsSizeAndPlayer) {
    // 0 and 19 lie just outside the valid 1 to 18.
    for (int number : {0, 19, -1, 1000}) {
        auto game = Builtin(9);
        MovePlayer(*game, Up);
        // Copied after the move, so the square to keep is the player's at that moment, not the
        // puzzle's starting one.
        const GameState before = *game;
        LoadBuiltinPuzzle(*game, number);
        for (CellCode code : game->board) EXPECT_EQ(code, Floor);
        EXPECT_EQ(game->historyPosition, 0);
        EXPECT_EQ(game->historyLength, 0);
        EXPECT_EQ(game->width, before.width);
        EXPECT_EQ(game->height, before.height);
        EXPECT_EQ(game->playerRow, before.playerRow);
        EXPECT_EQ(game->playerCol, before.playerCol);
    }
}

}  // namespace
}  // namespace kelvarin
