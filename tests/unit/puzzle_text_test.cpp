/*
 * Pins down the text that PuzzleText writes for a board: one character per square and a newline
 * after each row. One test fixes the exact text of a small puzzle, one checks that a square with
 * no file character empties the whole result, and the last sends random boards through
 * ParsePuzzleText and back. TextOf passes the game's own width and height, so only that part of
 * the board is written.
 */
#include "puzzles/puzzle_text.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "game_fixture.h"
#include "puzzles/puzzle_chars.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {
namespace {

std::string TextOf(const GameState& game) {
    return PuzzleText(game.board, game.width, game.height);
}

TEST(PuzzleText, WritesTheFileFormat) {
    EXPECT_EQ(TextOf(*testing::Builtin(1)), "#####\n#---#\n#H@C#\n#---#\n#####\n");
}

TEST(PuzzleText, RefusesCodesNoFileCanHold) {
    auto game = testing::Builtin(1);
    // The other 24 squares of this 5 x 5 puzzle can be written, yet one such square leaves no
    // partial text.
    CellAt(*game, 2, 2) = MarkedLargeW_MarkedSmallN_Player;
    EXPECT_EQ(TextOf(*game), "");
    CellAt(*game, 2, 2) = static_cast<CellCode>(120);
    EXPECT_EQ(TextOf(*game), "");
}

// Random boards of every size up to 50 x 50 over every piece a file holds:
// the reader reads back the same board, size and player (the last "@" in
// reading order), and writing that gives the same text again.
TEST(PuzzleText, RoundTripsThroughTheReader) {
    constexpr int kPieces = FileCodeCount;
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> size(1, BoardSize);
    std::uniform_int_distribution<int> piece(0, kPieces - 1);
    std::array<bool, kPieces> seen{};
    for (int round = 0; round < 300; ++round) {
        auto written = testing::FloorGame();
        // Round 0 is pinned to the full size, because random sizes might never reach the edge of
        // the board.
        written->width = round == 0 ? BoardSize : size(random);
        written->height = round == 0 ? BoardSize : size(random);
        for (int row = 0; row < written->height; ++row) {
            for (int col = 0; col < written->width; ++col) {
                const auto code = static_cast<CellCode>(piece(random));
                CellAt(*written, row, col) = code;
                seen[code] = true;
            }
        }
        std::uniform_int_distribution<int> rowOf(0, written->height - 1);
        std::uniform_int_distribution<int> colOf(0, written->width - 1);
        // A random fill may hold no player at all, so one is forced in. Others may remain, which
        // is why the position check below looks for the last.
        CellAt(*written, rowOf(random), colOf(random)) = Player;
        const std::string text = TextOf(*written);
        ASSERT_EQ(text.size(), static_cast<std::size_t>((written->width + 1) * written->height));

        auto read = std::make_unique<GameState>();
        ASSERT_EQ(ParsePuzzleText(*read, text), PuzzleFileResult::Loaded) << text;
        // This compares whole boards, so the reader must also leave the squares outside the puzzle
        // as FloorGame has them.
        EXPECT_EQ(read->board, written->board) << text;
        EXPECT_EQ(read->width, written->width);
        EXPECT_EQ(read->height, written->height);
        const std::size_t lastPlayer = text.rfind('@');
        // The newline counts as part of the row. In a puzzle 5 wide a row takes 6 characters, so
        // an "@" at index 14 is row 14 / 6 = 2, column 14 % 6 = 2.
        const auto rowLength = static_cast<std::size_t>(written->width + 1);
        EXPECT_EQ(read->playerRow, static_cast<int>(lastPlayer / rowLength));
        EXPECT_EQ(read->playerCol, static_cast<int>(lastPlayer % rowLength));
        EXPECT_EQ(CellAt(*read, read->playerRow, read->playerCol), Player);
        EXPECT_EQ(TextOf(*read), text);
    }
    for (int code = 0; code < kPieces; ++code) EXPECT_TRUE(seen[code]) << code;
}

}  // namespace
}  // namespace kelvarin
