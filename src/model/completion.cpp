#include "model/completion.h"

#include <algorithm>

#include "model/cell_content.h"

namespace kelvarin {
namespace {

bool HoldsStrayMarkedSmallBox(CellCode code) {
    if (!IsCellCode(code)) return false;
    const CellContent content = ContentOf(code);
    return content.small.present && content.small.marked &&
           !(content.large.present && content.large.marked);
}

}  // namespace

int IsSolved(const GameState& game) {
    return std::none_of(game.board.begin(), game.board.end(), HoldsStrayMarkedSmallBox) ? 1 : 0;
}

}  // namespace kelvarin
