/*
 * Checks how puzzle text becomes a board, first from strings through ParsePuzzleText and then from
 * disk through LoadPuzzleFile. The accepted texts fix how line ends, CR, byte 0, byte 26 and
 * unknown characters affect width, height and cells. The rejected ones fix the limits and require
 * that a failed load leaves the whole GameState unchanged, which is checked by comparing its bytes
 * with a copy.
 */
#include "puzzles/puzzle_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "game_fixture.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin {
namespace {

using namespace std::string_literals;

// Returns the game even when parsing fails, since EXPECT only records the failure; the checks that
// follow would then see puzzle 9.
std::unique_ptr<GameState> Parsed(std::string_view text) {
    auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, 9);  // a larger puzzle first: nothing of it may remain
    EXPECT_EQ(ParsePuzzleText(*game, text), PuzzleFileResult::Loaded) << text;
    return game;
}

// The string lists the characters in the order of codes 0 to 18, so a cell's code is its index.
// Use it only on freshly parsed boards: codes for nested boxes or a player in a box are higher
// than that. Floor prints as '-', even where the text had a space.
std::string Row(const GameState& game, int row, int length) {
    const std::string codes = "#@-abcdefghABCDEFGH";
    std::string text;
    for (int col = 0; col < length; ++col) text += codes[CellAt(game, row, col)];
    return text;
}

TEST(PuzzleFile, ReadsTheBoxesAndThePlayer) {
    auto game = Parsed("#####\n#---#\n#H@C#\n#---#\n#####\n");
    auto builtin = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*builtin, 1);
    EXPECT_EQ(game->board, builtin->board);
    EXPECT_EQ(game->width, 5);
    EXPECT_EQ(game->height, 5);
    EXPECT_EQ(game->playerRow, 2);
    EXPECT_EQ(game->playerCol, 2);
    EXPECT_EQ(game->historyPosition, 0);
    EXPECT_EQ(game->historyLength, 0);
    EXPECT_EQ(Row(*Parsed("@ -abcdefghABCDEFGH#"), 0, 20), "@--abcdefghABCDEFGH#");
}

struct Shape {
    // Must be a std::string: cases with a byte 0 use the s suffix, which keeps the bytes after it,
    // while a plain literal would end there.
    std::string text;
    int width;
    int height;
};

TEST(PuzzleFile, WidthIsTheLongestLineAndHeightTheNumberOfLines) {
    // A \x escape takes in all hex digits that follow, so the character after \x1a must not be 0
    // to 9 or a letter from a to f.
    const Shape cases[] = {
        {"#@#\n###\n###", 3, 3},                    // no line end after the last line
        {"#@#\n###\n###\n", 3, 3},                  // one line end at the end adds no line
        {"#@#\n###\n###\n\n", 3, 4},                // two line ends make an empty fourth line
        {"#@#\r\n###\r\n###\r\n", 3, 3},            // CR LF reads as LF
        {"#\r@\r#\n", 3, 1},                        // a CR counts nowhere
        {"#@#\n#######\n", 7, 2},                   // a later, longer line widens
        {"#@#######\n###\n#\n", 9, 3},              // shorter lines never narrow
        {"#x.#\n@\n", 4, 2},                        // unknown characters count
        {"#@#\n###\x1a###########\nmore\n", 3, 2},  // byte 26 ends the file
        {"#@#\0xxxxxxxxxxxxxx\n##\n"s, 3, 2},       // byte 0 ends the line's content
        {std::string(50, '#') + "\n@", 50, 2},      // the longest line allowed
    };
    for (const Shape& c : cases) {
        auto game = Parsed(c.text);
        EXPECT_EQ(game->width, c.width) << c.text;
        EXPECT_EQ(game->height, c.height) << c.text;
    }
}

TEST(PuzzleFile, CellsOutsideTheLinesAreFloor) {
    auto game = Parsed("#x.#\n\n@#\0##\n"s);
    EXPECT_EQ(Row(*game, 0, 4), "#--#");
    EXPECT_EQ(Row(*game, 1, 4), "----");  // an empty line is a row of Floor
    EXPECT_EQ(Row(*game, 2, 4), "@#--");  // after a byte 0 nothing is read
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            // The text covers rows 0 to 2 and columns 0 to 3. Parsed loaded a larger puzzle before
            // it, so cells that were not cleared would show up here.
            if (row > 2 || col > 3) {
                ASSERT_EQ(CellAt(*game, row, col), Floor) << row << " " << col;
            }
        }
    }
}

// Squares are taken row by row, left to right, so 2, 1 comes last. The earlier players stay on the
// board as codes.
TEST(PuzzleFile, TheLastOfSeveralPlayersIsThePlayersSquare) {
    auto game = Parsed("@-@\n-@-\n@@-\n");
    EXPECT_EQ(Row(*game, 0, 3), "@-@");
    EXPECT_EQ(Row(*game, 2, 3), "@@-");
    EXPECT_EQ(game->playerRow, 2);
    EXPECT_EQ(game->playerCol, 1);
}

TEST(PuzzleFile, RejectedFilesLeaveTheGameAsItWas) {
    struct Case {
        std::string text;
        PuzzleFileResult result;
    };
    std::string fiftyOneLines;
    for (int i = 0; i < 51; ++i) fiftyOneLines += "@\n";
    // Some texts do contain a player and fail for another reason: it stands after a byte 26 or a
    // byte 0, where it is not read, or the text breaks a limit. The last case has no player
    // either, yet it must report its size.
    const Case cases[] = {
        {"", PuzzleFileResult::NoPlayer},
        {"\n\n", PuzzleFileResult::NoPlayer},
        {"###\n#-#\n", PuzzleFileResult::NoPlayer},
        {"\x1a@", PuzzleFileResult::NoPlayer},
        {"#\0@\n"s, PuzzleFileResult::NoPlayer},
        {std::string(51, '#') + "@", PuzzleFileResult::LineTooLong},
        {fiftyOneLines, PuzzleFileResult::TooManyLines},
        {"@\0"s + std::string(PuzzleFileMaxBytes, 'x'), PuzzleFileResult::TooLarge},
        {std::string(PuzzleFileMaxBytes + 1, '\r'), PuzzleFileResult::TooLarge},
    };
    for (const Case& c : cases) {
        auto game = std::make_unique<GameState>();
        LoadBuiltinPuzzle(*game, 5);
        // A value other than zero, so that a rejected load that reset the history would be
        // noticed.
        game->historyPosition = game->historyLength = 3;
        const auto before = std::make_unique<GameState>(*game);
        EXPECT_EQ(ParsePuzzleText(*game, c.text), c.result) << c.text.size();
        EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0);
    }
    // The limits are 50 lines and 50 characters: a line end after line 50 adds none.
    std::string fiftyLines;
    // Each line has 52 bytes but only 50 count, as CR and LF are not part of the width.
    for (int i = 0; i < 50; ++i) fiftyLines += std::string(50, i ? '-' : '@') + "\r\n";
    EXPECT_EQ(Parsed(fiftyLines)->height, 50);
}

TEST(PuzzleFile, OnlyBytesBeyondTheSizeLimitThatAreReadRejectAFile) {
    // Every byte counts, also those skipped after a byte 0 and the CRs.
    std::string atTheLimit = "@\r\n#\0"s;
    // Fills up to one byte below the limit, and the CR added next makes it exactly
    // PuzzleFileMaxBytes, the largest size accepted.
    atTheLimit.resize(PuzzleFileMaxBytes - 1, 'x');
    atTheLimit += '\r';
    const auto game = Parsed(atTheLimit);
    EXPECT_EQ(game->height, 2);
    EXPECT_EQ(game->width, 1);
    // Nothing after a byte 26 is read, so it does not count.
    EXPECT_EQ(Parsed("@\x1a" + std::string(PuzzleFileMaxBytes, 'x'))->width, 1);
}

// Gives each test a path in the temporary directory and removes the file afterwards; removing a
// path that was never written is no error.
class PuzzleFileOnDisk : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // Replaces the whole file, so a test can write several times. The returned pointer belongs to
    // path_ and is valid as long as path_ is not changed.
    const char* Write(std::string_view bytes) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path_.c_str();
    }

    // The process id keeps test processes that run at the same time from using the same file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("kelvarin_test_" + std::to_string(::getpid()) + ".kvn"))
                            .string();
};

TEST_F(PuzzleFileOnDisk, ReadsTheFileBytesAndReadsItAnewEachTime) {
    auto game = testing::FloorGame();
    ASSERT_EQ(LoadPuzzleFile(*game, Write("#@ #\r\n#\x1a\n#")), PuzzleFileResult::Loaded);
    EXPECT_EQ(game->width, 4);
    EXPECT_EQ(game->height, 2);
    // The same game is loaded again with a narrower text, so width must fall from 4 to 1. Three
    // line ends make three lines, the last two empty.
    ASSERT_EQ(LoadPuzzleFile(*game, Write("@\n\n\n")), PuzzleFileResult::Loaded);
    EXPECT_EQ(game->width, 1);
    EXPECT_EQ(game->height, 3);
}

TEST_F(PuzzleFileOnDisk, AFileThatCannotBeOpenedIsReported) {
    auto game = testing::FloorGame();
    const auto before = std::make_unique<GameState>(*game);
    EXPECT_EQ(LoadPuzzleFile(*game, (path_ + ".missing").c_str()), PuzzleFileResult::CannotOpen);
    // A directory must give the same result as a missing file, although on Linux fopen can open
    // one for reading and only the read fails.
    EXPECT_EQ(LoadPuzzleFile(*game, std::filesystem::temp_directory_path().c_str()),
              PuzzleFileResult::CannotOpen);
    EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0);
}

TEST_F(PuzzleFileOnDisk, AFileThatNeverEndsIsReportedAsTooLarge) {
    auto game = testing::FloorGame();
    const auto before = std::make_unique<GameState>(*game);
    // The device delivers zero bytes without end, so the loader has to stop reading by itself.
    // Bytes skipped after a byte 0 still count towards the size, hence TooLarge and not NoPlayer.
    EXPECT_EQ(LoadPuzzleFile(*game, "/dev/zero"), PuzzleFileResult::TooLarge);
    EXPECT_EQ(std::memcmp(before.get(), game.get(), sizeof(GameState)), 0);
    EXPECT_EQ(PuzzleFileResultText(PuzzleFileResult::TooLarge),
              "The file is too large to be a puzzle.");
}

}  // namespace
}  // namespace kelvarin
