#pragma once

#include <array>
#include <cstddef>

#include "model/cell_code.h"
#include "model/cell_content.h"
#include "model/code_mappings.h"
#include "model/move_kind.h"

namespace kelvarin {
namespace carry_rules {

// The small box of `from`, holding the player, put into the container of
// `to`: the floor or a lone large box.
constexpr CellCode CarriedSmallBox(CellCode from, CellCode to) {
    return CodeOf(
        CellContent{.large = ContentOf(to).large, .small = ContentOf(from).small, .player = true});
}

using SmallBoxTable = std::array<std::array<CellCode, CellCodeCount>, CellCodeCount>;

constexpr SmallBoxTable TabulateCarriedSmallBox() {
    SmallBoxTable table{};
    for (std::size_t from = 0; from < CellCodeCount; ++from) {
        for (std::size_t to = 0; to < CellCodeCount; ++to) {
            table[from][to] =
                CarriedSmallBox(static_cast<CellCode>(from), static_cast<CellCode>(to));
        }
    }
    return table;
}

inline constexpr SmallBoxTable kCarriedSmallBox = TabulateCarriedSmallBox();

}  // namespace carry_rules

struct CarriedSquares {
    CellCode from;
    CellCode to;
};

// The two squares after a move of this kind from one square to the other,
// both holding cell codes. An undo is the same kind of move made back, so
// moves and undos share this.
constexpr CarriedSquares Carry(MoveKind kind, CellCode from, CellCode to) {
    switch (kind) {
        case MoveKind::Step:
            return {RemovePlayer(from), AddPlayer(to)};
        case MoveKind::SmallBoxMove:
            return {RemoveSmallBox(from), carry_rules::kCarriedSmallBox[from][to]};
        case MoveKind::LargeBoxMove:
            return {Floor, from};
    }
    return {from, to};
}

}  // namespace kelvarin
