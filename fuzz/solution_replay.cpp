#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "fuzz_text.h"
#include "model/solution_text.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin::fuzz {

int SolutionReplay(const std::uint8_t* data, std::size_t size) {
    const PuzzleAndText input = ReadPuzzleAndText(data, size);
    static const auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, input.puzzle);
    std::size_t actions = 0;
    ReplaySolution(*game, input.text, [&actions] { ++actions; });

    // One action per character looked at, letter or not, and never past the
    // length that Paste can hold.
    const std::string_view replayed = ReplayedPart(input.text);
    FUZZ_CHECK(actions == replayed.size());
    FUZZ_CHECK(replayed.size() == std::min(input.text.size(), ReplayMaxLength));
    const auto letters = std::count_if(replayed.begin(), replayed.end(),
                                       [](char c) { return LetterDirection(c).has_value(); });
    FUZZ_CHECK(game->historyPosition <= letters);
    FUZZ_CHECK(game->historyLength == game->historyPosition);

    // The copied solution replays to the same game from the puzzle's start.
    const std::string_view copied = ExportSolution(*game);
    FUZZ_CHECK(copied.size() == static_cast<std::size_t>(game->historyPosition));
    static const auto again = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*again, input.puzzle);
    ReplaySolution(*again, copied, [] {});
    FUZZ_CHECK(std::memcmp(again->board.data(), game->board.data(), sizeof(Board)) == 0);
    FUZZ_CHECK(again->playerRow == game->playerRow && again->playerCol == game->playerCol);
    FUZZ_CHECK(ExportSolution(*again) == copied);
    return 0;
}

}  // namespace kelvarin::fuzz
