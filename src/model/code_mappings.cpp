/*
 * Unpacks a square's code, changes its content and packs it again, answering NoCode for a square
 * the change does not fit.
 */
#include "model/code_mappings.h"

#include "model/cell_content.h"

namespace kelvarin {

CellCode RemovePlayer(CellCode code) {
    CellContent content = ContentOf(code);
    if (!IsCellCode(code) || !content.player) return NoCode;
    content.player = false;
    // A nest opening to two different sides has a code only with the player inside.
    return CodeOf(content);
}

CellCode AddPlayer(CellCode code) {
    CellContent content = ContentOf(code);
    if (!IsCellCode(code) || content.wall || content.player) return NoCode;
    content.player = true;
    return CodeOf(content);
}

CellCode RemoveSmallBox(CellCode code) {
    const CellContent content = ContentOf(code);
    if (!IsCellCode(code) || !content.player || !content.small.present) return NoCode;
    return CodeOf(CellContent{.large = content.large});
}

}  // namespace kelvarin
