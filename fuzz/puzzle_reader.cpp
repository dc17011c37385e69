/*
 * Feeds arbitrary bytes to the puzzle parser and checks what it leaves behind. Each run copies one
 * shared game in play over the working game and parses on top of it. A rejected input must leave
 * that copy unchanged byte for byte; an accepted one must pass the board checks and then survive
 * being written out and read again.
 */
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "model/cell_content.h"
#include "model/moves.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_text.h"

namespace kelvarin::fuzz {
namespace {

// A game in play, with moves in its history, that a rejected file must
// leave exactly as it was.
const GameState& GameInPlay() {
    static const std::unique_ptr<GameState> game = [] {
        auto made = std::make_unique<GameState>();
        // Gives every byte a known nonzero value before loading, so that a stray write to a byte
        // the loader does not set can show in the whole-object comparisons.
        std::memset(made.get(), 0x5a, sizeof(GameState));
        LoadBuiltinPuzzle(*made, 9);
        for (Direction direction : {Up, Up, Right, Down}) MovePlayer(*made, direction);
        return made;
    }();
    return *game;
}

void CheckAccepted(const GameState& before, const GameState& game) {
    FUZZ_CHECK(game.width >= 0 && game.width <= PuzzleMaxLineLength);
    FUZZ_CHECK(game.height >= 1 && game.height <= PuzzleMaxLines);
    FUZZ_CHECK(game.historyLength == 0 && game.historyPosition == 0);
    // Loading resets the two counters but must not touch the recorded moves, so these bytes still
    // match the earlier game.
    FUZZ_CHECK(std::memcmp(game.history.data(), before.history.data(), HistoryCapacity) == 0);
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            const CellCode code = CellAt(game, row, col);
            FUZZ_CHECK(code <= MarkedSmallN);  // the codes a file can hold
            // The board keeps its full size whatever the puzzle's, so squares outside the puzzle
            // must be cleared of the previous game.
            if (row >= game.height || col >= game.width) FUZZ_CHECK(code == Floor);
        }
    }
    FUZZ_CHECK(game.playerRow >= 0 && game.playerRow < game.height);
    FUZZ_CHECK(game.playerCol >= 0 && game.playerCol < game.width);
    FUZZ_CHECK(CellAt(game, game.playerRow, game.playerCol) == Player);
}

}  // namespace

int PuzzleReader(const std::uint8_t* data, std::size_t size) {
    static const auto game = std::make_unique<GameState>();
    const GameState& before = GameInPlay();
    *game = before;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ParsePuzzleText(*game, bytes) != PuzzleFileResult::Loaded) {
        FUZZ_CHECK(std::memcmp(game.get(), &before, sizeof(GameState)) == 0);
        return 0;
    }
    CheckAccepted(before, *game);
    // The picture of the board read back is the same puzzle.
    static const auto again = std::make_unique<GameState>();
    *again = before;
    // The second game also starts from the game in play, so leftover history bytes agree and the
    // whole objects can be compared.
    FUZZ_CHECK(ParsePuzzleText(*again, PuzzleText(game->board, game->width, game->height)) ==
               PuzzleFileResult::Loaded);
    FUZZ_CHECK(std::memcmp(again.get(), game.get(), sizeof(GameState)) == 0);
    return 0;
}

}  // namespace kelvarin::fuzz
