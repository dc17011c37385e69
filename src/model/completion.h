#pragma once

#include "model/content_types.h"
#include "model/game_state.h"

namespace kelvarin {

// The one thing a solved board holds nowhere: a marked small box that is
// not inside a marked large box.
constexpr bool IsStrayMarkedSmallBox(const CellContent& content) {
    return content.small.present && content.small.marked &&
           !(content.large.present && content.large.marked);
}

// 1 when every marked small box on the whole board stands in a marked large
// box, else 0. Bytes that are no cell code are skipped.
int IsSolved(const GameState& game);

}  // namespace kelvarin
