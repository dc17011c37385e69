#pragma once

#include <array>
#include <cstddef>

#include "model/cell_code.h"
#include "model/cell_content.h"

namespace kelvarin {
namespace mapping_rules {

constexpr CellCode RemovePlayer(CellCode code) {
    CellContent content = ContentOf(code);
    if (!IsCellCode(code) || !content.player) return NoCode;
    content.player = false;
    return CodeOf(content);
}

constexpr CellCode AddPlayer(CellCode code) {
    CellContent content = ContentOf(code);
    if (!IsCellCode(code) || content.wall || content.player) return NoCode;
    content.player = true;
    return CodeOf(content);
}

constexpr CellCode RemoveSmallBox(CellCode code) {
    const CellContent content = ContentOf(code);
    if (!IsCellCode(code) || !content.player || !content.small.present) return NoCode;
    return CodeOf(CellContent{.large = content.large});
}

using Mapping = std::array<CellCode, 256>;

constexpr Mapping Tabulate(CellCode (*rule)(CellCode)) {
    Mapping table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = rule(static_cast<CellCode>(byte));
    }
    return table;
}

// Moves and undos look these up for every square they rewrite.
inline constexpr Mapping kRemovePlayer = Tabulate(RemovePlayer);
inline constexpr Mapping kAddPlayer = Tabulate(AddPlayer);
inline constexpr Mapping kRemoveSmallBox = Tabulate(RemoveSmallBox);

}  // namespace mapping_rules

// The same square with the player taken out; NoCode when that is no code.
constexpr CellCode RemovePlayer(CellCode code) { return mapping_rules::kRemovePlayer[code]; }

// The same square with the player put into its innermost box or onto the
// floor; NoCode for a wall, a square that holds the player, or no code.
constexpr CellCode AddPlayer(CellCode code) { return mapping_rules::kAddPlayer[code]; }

// What is left of a square once the small box holding the player leaves it.
constexpr CellCode RemoveSmallBox(CellCode code) { return mapping_rules::kRemoveSmallBox[code]; }

}  // namespace kelvarin
