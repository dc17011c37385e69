#pragma once

#include "model/cell_code.h"
#include "model/move_kind.h"

namespace kelvarin {

struct CarriedSquares {
    CellCode from;
    CellCode to;
};

// The two squares after a move of this kind from one to the other. An undo
// is the same kind of move made back, so both directions share this.
CarriedSquares Carry(MoveKind kind, CellCode from, CellCode to);

}  // namespace kelvarin
