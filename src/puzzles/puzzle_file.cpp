/*
 * Turns the bytes of a puzzle file into a game. A reader takes the bytes one at a time through
 * Feed until it answers false, filling a board of its own and measuring the lines, and a single
 * call of Finish then either copies the whole result into the game or returns what went wrong.
 * Text in memory and files on disk pass through the same reader, so both keep the same limits and
 * line rules.
 */
#include "puzzles/puzzle_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "puzzles/puzzle_chars.h"

namespace kelvarin {
namespace {

constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kEndOfFile = 26;
constexpr unsigned char kEndOfLineContent = 0;

// Reads the bytes of a puzzle file one at a time into a puzzle of its own,
// so that a file that fails leaves the game untouched. The file's own
// rules are applied to the raw bytes: no text mode is relied on.
class PuzzleTextReader {
  public:
    PuzzleTextReader() { board_.fill(Floor); }

    // False once the file has ended or failed; nothing more is read then.
    bool Feed(unsigned char byte) {
        // Counted before any byte is skipped, so carriage returns and the bytes after a 0 use up
        // the limit too.
        if (++bytesRead_ > PuzzleFileMaxBytes) return Fail(PuzzleFileResult::TooLarge);
        if (byte == kCarriageReturn) return true;
        // Stops without recording a failure, so Finish still accepts the puzzle read up to here.
        if (byte == kEndOfFile) return false;
        // A line starts only when a byte for it arrives, so a line feed at the very end adds no
        // empty line, while a second one in a row does.
        if (!inLine_ && !StartLine()) return false;
        if (byte == kLineFeed) {
            EndLine();
            return true;
        }
        if (contentEnded_) return true;
        if (byte == kEndOfLineContent) {
            contentEnded_ = true;
            return true;
        }
        return PutCharacter(byte);
    }

    PuzzleFileResult Finish(GameState& game) {
        if (result_ != PuzzleFileResult::Loaded) return result_;
        // A last line without a line feed is still open here, and its length has not yet counted
        // toward the width.
        if (inLine_) EndLine();
        if (!playerSeen_) return PuzzleFileResult::NoPlayer;
        game.historyLength = 0;
        game.historyPosition = 0;
        game.board = board_;
        game.width = width_;
        game.height = lines_;
        game.playerRow = playerRow_;
        game.playerCol = playerCol_;
        return PuzzleFileResult::Loaded;
    }

  private:
    bool StartLine() {
        if (lines_ == PuzzleMaxLines) return Fail(PuzzleFileResult::TooManyLines);
        ++lines_;
        inLine_ = true;
        contentEnded_ = false;
        col_ = 0;
        return true;
    }

    void EndLine() {
        width_ = std::max(width_, col_);
        inLine_ = false;
    }

    bool PutCharacter(unsigned char byte) {
        if (col_ == PuzzleMaxLineLength) return Fail(PuzzleFileResult::LineTooLong);
        const int row = lines_ - 1;
        // A character outside the alphabet writes nothing but still takes up a column, so the
        // squares after it keep their places.
        if (const auto code = PuzzleCharCode(byte)) {
            board_[static_cast<std::size_t>(CellIndex(row, col_))] = *code;
        }
        if (byte == '@') {
            playerSeen_ = true;
            playerRow_ = row;
            playerCol_ = col_;
        }
        ++col_;
        return true;
    }

    bool Fail(PuzzleFileResult result) {
        result_ = result;
        return false;
    }

    Board board_{};
    PuzzleFileResult result_ = PuzzleFileResult::Loaded;
    std::size_t bytesRead_ = 0;
    // Lines started so far, the open one included, so the current row is one less.
    std::int32_t lines_ = 0;
    std::int32_t col_ = 0;
    std::int32_t width_ = 0;
    std::int32_t playerRow_ = 0;
    std::int32_t playerCol_ = 0;
    bool inLine_ = false;
    bool contentEnded_ = false;
    bool playerSeen_ = false;
};

// unique_ptr calls its deleter only for a pointer that is not null, so a failed fopen never
// reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

PuzzleFileResult ParsePuzzleText(GameState& game, std::string_view bytes) {
    PuzzleTextReader reader;
    for (char byte : bytes) {
        if (!reader.Feed(static_cast<unsigned char>(byte))) break;
    }
    return reader.Finish(game);
}

PuzzleFileResult LoadPuzzleFile(GameState& game, const char* path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return PuzzleFileResult::CannotOpen;
    PuzzleTextReader reader;
    std::array<unsigned char, 4096> chunk;
    bool reading = true;
    while (reading) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get());
        for (std::size_t i = 0; i < count && reading; ++i) reading = reader.Feed(chunk[i]);
        if (count < chunk.size()) break;
    }
    // A read error gives a short count just as the end of the file does; only ferror tells them
    // apart, and half a puzzle must not reach the game.
    if (std::ferror(file.get())) return PuzzleFileResult::CannotOpen;
    return reader.Finish(game);
}

std::string_view PuzzleFileResultText(PuzzleFileResult result) {
    switch (result) {
        case PuzzleFileResult::Loaded:
            return "";
        case PuzzleFileResult::CannotOpen:
            return "The file cannot be opened.";
        case PuzzleFileResult::TooManyLines:
            return "The puzzle has more than 50 lines.";
        case PuzzleFileResult::LineTooLong:
            return "A line of the puzzle is longer than 50 characters.";
        case PuzzleFileResult::NoPlayer:
            return "The puzzle has no player (\"@\").";
        case PuzzleFileResult::TooLarge:
            return "The file is too large to be a puzzle.";
    }
    return "";
}

}  // namespace kelvarin
