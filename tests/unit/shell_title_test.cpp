/*
 * Checks the window title in its two forms, for a built-in puzzle and for a file, at ordinary
 * values and at the limits of its buffers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "app/title_text.h"

namespace kelvarin {
namespace {

TEST(Title, BuiltinFormCountsTheAppliedMoves) {
    auto game = std::make_unique<GameState>();
    game->width = 6;
    game->height = 5;
    game->historyLength = 7;
    // Length 7 and position 1 differ so that the title shows which of them it counts.
    game->historyPosition = 1;
    ShellState shell;
    shell.currentPuzzle = 12;
    TitleText title;
    // Filled with "#" so that the terminator must come from FormatTitle itself.
    title.fill('#');
    const char* expected = "Kelvarin [Built-in Puzzle # 12] [6 x 5] (1 moves)";
    EXPECT_EQ(FormatTitle(*game, shell, title), expected);
    EXPECT_STREQ(title.data(), expected);
}

TEST(Title, FileFormHoldsTheLongestPathAndNumbersUncut) {
    auto game = std::make_unique<GameState>();
    game->width = INT_MIN;
    game->height = INT_MIN;
    game->historyPosition = INT_MIN;
    ShellState shell;
    shell.currentPuzzle = 0;
    // Three characters plus the capacity less 4 leave just one place for the terminator. INT_MIN,
    // with 11 characters, is the longest number an int can print.
    const std::string path = "C:\\" + std::string(PuzzlePathCapacity - 4, 'p');
    std::copy(path.begin(), path.end(), shell.puzzleFilePath.begin());
    TitleText title;
    const std::string expected =
        "Kelvarin [" + path + "] [-2147483648 x -2147483648] (-2147483648 moves)";
    EXPECT_EQ(FormatTitle(*game, shell, title), expected);
    EXPECT_STREQ(title.data(), expected.c_str());
}

TEST(Title, PathWithoutTerminatorIsReadNoFurtherThanItsBuffer) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    shell.currentPuzzle = 0;
    // No terminator anywhere: the title must stop after exactly PuzzlePathCapacity characters.
    shell.puzzleFilePath.fill('q');
    TitleText title;
    const std::string expected =
        "Kelvarin [" + std::string(PuzzlePathCapacity, 'q') + "] [0 x 0] (0 moves)";
    EXPECT_EQ(FormatTitle(*game, shell, title), expected);
}

}  // namespace
}  // namespace kelvarin
