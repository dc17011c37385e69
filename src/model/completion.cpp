/*
 * Looks through the board up to the first stray marked small box; a board without marked small
 * boxes counts as solved.
 */
#include "model/completion.h"

#include <algorithm>

#include "model/cell_content.h"

namespace kelvarin {
namespace {

bool HoldsStrayMarkedSmallBox(CellCode code) {
    return IsCellCode(code) && IsStrayMarkedSmallBox(ContentOf(code));
}

}  // namespace

int IsSolved(const GameState& game) {
    return std::none_of(game.board.begin(), game.board.end(), HoldsStrayMarkedSmallBox) ? 1 : 0;
}

}  // namespace kelvarin
