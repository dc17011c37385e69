#include "model/carry.h"

#include "model/cell_content.h"
#include "model/code_mappings.h"

namespace kelvarin {
namespace {

// The destination's container (the floor or a lone large box) with the small
// box, holding the player, put into it.
CellCode WithCarriedSmallBox(CellCode container, const Box& small) {
    return CodeOf(CellContent{.large = ContentOf(container).large, .small = small, .player = true});
}

}  // namespace

CarriedSquares Carry(MoveKind kind, CellCode from, CellCode to) {
    switch (kind) {
        case MoveKind::Step:
            return {RemovePlayer(from), AddPlayer(to)};
        case MoveKind::SmallBoxMove:
            return {RemoveSmallBox(from), WithCarriedSmallBox(to, ContentOf(from).small)};
        case MoveKind::LargeBoxMove:
            return {Floor, from};
    }
    return {from, to};
}

}  // namespace kelvarin
