/*
 * Range-checks the typed number while still unsigned, so the cast to int cannot overflow.
 */
#include "app/select_puzzle.h"

#include "puzzles/builtin_puzzles.h"

namespace kelvarin {

std::optional<int> AcceptedPuzzleNumber(unsigned int typed) {
    if (typed < 1 || typed > static_cast<unsigned int>(BuiltinPuzzleCount)) return std::nullopt;
    return static_cast<int>(typed);
}

}  // namespace kelvarin
