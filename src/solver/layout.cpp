#include "solver/layout.h"

#include <algorithm>
#include <cmath>

#include "model/cell_content.h"
#include "model/completion.h"

namespace kelvarin::solver {
namespace {

// Directions a box of the kind can ever be carried in: never towards its own
// opening, and for a small box also those of any large box it might ride in.
std::array<bool, DirectionCount> CarryDirections(int kind, const std::array<bool, 8>& largeKinds) {
    std::array<bool, DirectionCount> can{};
    for (int d = 0; d < DirectionCount; ++d) {
        const Side front = FrontSide(static_cast<Direction>(d));
        auto opensFront = [&](int k) { return static_cast<int>(front) == k % 4; };
        can[d] = !opensFront(kind);
        if (IsSmallKind(kind)) {
            for (int large = 0; large < 8; ++large)
                can[d] = can[d] || (largeKinds[large] && !opensFront(large));
        }
    }
    return can;
}

}  // namespace

Layout MakeLayout(const GameState& start, const Region& region) {
    Layout layout;
    std::array<std::vector<std::uint16_t>, kBoxKinds> cellsOfKind;
    std::array<bool, 8> largeKinds{};
    for (int cell = 0; cell < region.Size(); ++cell) {
        const CellContent content = ContentOf(start.board[region.squares[cell]]);
        if (content.large.present) {
            cellsOfKind[KindOf(content.large, false)].push_back(static_cast<std::uint16_t>(cell));
            largeKinds[KindOf(content.large, false)] = true;
        }
        if (content.small.present) {
            cellsOfKind[KindOf(content.small, true)].push_back(static_cast<std::uint16_t>(cell));
        }
    }
    for (int square = 0; square < CellCount; ++square) {
        const bool inRegion = region.cellOfSquare[square] != kNoCell;
        if (!inRegion && IsStrayMarkedSmallBox(ContentOf(start.board[square])))
            ++layout.staticStrays;
    }

    layout.start.push_back(static_cast<std::uint16_t>(region.playerCell));
    layout.radix.push_back(static_cast<std::uint32_t>(region.Size()));
    layout.keyBits = std::log2(static_cast<double>(region.Size()));
    for (int kind = 0; kind < kBoxKinds; ++kind) {
        layout.first[kind] = static_cast<int>(layout.start.size());
        const std::vector<std::uint16_t>& boxes = cellsOfKind[kind];
        if (boxes.empty()) continue;
        // Every cell the kind can be carried to from where its boxes stand.
        const auto can = CarryDirections(kind, largeKinds);
        std::vector<std::int32_t>& digit = layout.digitOfCell[kind];
        std::vector<std::uint16_t>& cells = layout.cellOfDigit[kind];
        digit.assign(region.Size(), -1);
        for (std::uint16_t cell : boxes) {
            if (digit[cell] < 0) {
                digit[cell] = 0;
                cells.push_back(cell);
            }
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            for (int d = 0; d < DirectionCount; ++d) {
                const std::int16_t next = region.next[cells[i]][d];
                if (!can[d] || next == kNoCell || digit[next] >= 0) continue;
                digit[next] = 0;
                cells.push_back(static_cast<std::uint16_t>(next));
            }
        }
        std::sort(cells.begin(), cells.end());
        for (std::size_t i = 0; i < cells.size(); ++i)
            digit[cells[i]] = static_cast<std::int32_t>(i);
        for (std::uint16_t cell : boxes) {
            layout.start.push_back(cell);
            layout.kindOf.push_back(static_cast<std::uint8_t>(kind));
            layout.radix.push_back(static_cast<std::uint32_t>(cells.size()));
            layout.keyBits += std::log2(static_cast<double>(cells.size()));
        }
    }
    layout.first[kBoxKinds] = static_cast<int>(layout.start.size());
    layout.fields = static_cast<int>(layout.start.size());
    // The player's field has no kind; box fields are looked up from 1.
    layout.kindOf.insert(layout.kindOf.begin(), 0);
    return layout;
}

}  // namespace kelvarin::solver
