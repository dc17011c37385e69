/*
 * Takes built-in puzzles from game state to Puzzle to text and back through the reader, and
 * expects nothing to change on the way. CheckPuzzle then gets flawed boards from two sources:
 * texts that the reader still loads without complaint, and built-in boards altered in memory.
 * Where a board has more than one flaw, the expected problem also fixes which of them is reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_fixture.h"
#include "generator/puzzle.h"
#include "generator/puzzle_check.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::generator {
namespace {

Puzzle PuzzleOf(const GameState& game) {
    Puzzle puzzle;
    puzzle.width = game.width;
    puzzle.height = game.height;
    puzzle.playerRow = game.playerRow;
    puzzle.playerCol = game.playerCol;
    puzzle.cells = game.board;
    return puzzle;
}

// A failed parse is recorded without stopping, since gtest's fatal assertions need a function that
// returns void. The caller then goes on with whatever the reader left in the game.
std::unique_ptr<GameState> Parsed(const std::string& text) {
    auto game = std::make_unique<GameState>();
    EXPECT_EQ(ParsePuzzleText(*game, text), PuzzleFileResult::Loaded) << text;
    return game;
}

// Every built-in puzzle, written and read back by the game's reader, is the
// same board, size and player; each also passes the check.
TEST(GeneratorPuzzleText, TheReaderReadsBackTheSamePuzzle) {
    for (int number = 1; number <= BuiltinPuzzleCount; ++number) {
        const auto builtin = testing::Builtin(number);
        const std::string text = PuzzleText(PuzzleOf(*builtin));
        ASSERT_FALSE(text.empty()) << number;
        const auto game = Parsed(text);
        EXPECT_EQ(game->board, builtin->board) << number;
        EXPECT_EQ(game->width, builtin->width) << number;
        EXPECT_EQ(game->height, builtin->height) << number;
        EXPECT_EQ(game->playerRow, builtin->playerRow) << number;
        EXPECT_EQ(game->playerCol, builtin->playerCol) << number;
        EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::None) << number;
    }
}

struct CheckCase {
    std::string text;
    PuzzleProblem problem;
};

TEST(GeneratorPuzzleCheck, FindsEveryProblem) {
    // A board without boxes counts as already solved. The 2 by 2 board also has its player on the
    // border, so the size has to be judged first. In the last case the fourth line is one
    // character short, and the square it lacks counts as a gap in the right wall.
    const CheckCase cases[] = {
        {"#####\n#---#\n#H@C#\n#---#\n#####\n", PuzzleProblem::None},
        {"#####\n#---#\n#H@C-\n#---#\n#####\n", PuzzleProblem::OpenBorder},
        {"#####\n#---#\n#H@C#\n#---#\n##-##\n", PuzzleProblem::OpenBorder},
        {"#####\n#--@#\n#H@C#\n#---#\n#####\n", PuzzleProblem::PlayerCount},
        {"#####\n#---#\n#-@-#\n#---#\n#####\n", PuzzleProblem::AlreadySolved},
        {"###\n#@#\n###\n", PuzzleProblem::AlreadySolved},
        {"##\n@#\n", PuzzleProblem::SizeOutOfRange},
        {"#####\n#---#\n#H@C#\n#---\n#####\n", PuzzleProblem::OpenBorder},  // short line
    };
    for (const CheckCase& c : cases) {
        auto game = std::make_unique<GameState>();
        ASSERT_EQ(ParsePuzzleText(*game, c.text), PuzzleFileResult::Loaded) << c.text;
        EXPECT_EQ(CheckPuzzle(*game), c.problem) << c.text;
    }
}

// Squares the reader never writes: nests, the player in a box, stray
// bytes, and anything beyond the rectangle.
TEST(GeneratorPuzzleCheck, RefusesBoardsNoFileStartsWith) {
    struct BoardCase {
        int row;
        int col;
        CellCode code;
        PuzzleProblem problem;
    };
    // Beyond the rectangle even a wall is refused: those squares must stay floor.
    const BoardCase cases[] = {
        {1, 1, MarkedLargeS_MarkedSmallS, PuzzleProblem::NotAStartSquare},
        {1, 1, LargeE_SmallE, PuzzleProblem::NotAStartSquare},
        {1, 1, static_cast<CellCode>(120), PuzzleProblem::NotAStartSquare},
        {0, 7, Wall, PuzzleProblem::OutsideNotFloor},
        {9, 0, MarkedSmallE, PuzzleProblem::OutsideNotFloor},
    };
    for (const BoardCase& c : cases) {
        auto game = testing::Builtin(1);
        CellAt(*game, c.row, c.col) = c.code;
        EXPECT_EQ(CheckPuzzle(*game), c.problem) << int{c.code};
    }
    auto game = testing::Builtin(1);
    // The recorded player square still matches, so only the combined code can be at fault.
    CellAt(*game, 2, 2) = LargeE_Player;  // the player in a box, on its own square
    EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::NotAStartSquare);
    game = testing::Builtin(1);
    // Only the recorded column moves; the board keeps the player where it was, so the two
    // disagree.
    game->playerCol = 1;
    EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::PlayerMisplaced);
    game = testing::Builtin(1);
    // One past 50, the largest width a request may ask for.
    game->width = 51;
    EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::SizeOutOfRange);
}

}  // namespace
}  // namespace kelvarin::generator
