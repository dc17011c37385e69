#include "solver/layout.h"

#include <algorithm>
#include <cmath>

#include "model/cell_content.h"
#include "model/completion.h"
#include "solver/key_format.h"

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

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 63;

// C(d, i) for d below n and i up to k, saturated.
std::vector<std::uint64_t> Binomials(int n, int k) {
    std::vector<std::uint64_t> choose(static_cast<std::size_t>((k + 1) * n), 0);
    for (int d = 0; d < n; ++d) {
        choose[static_cast<std::size_t>(d)] = 1;
        for (int i = 1; i <= std::min(d, k); ++i) {
            const std::uint64_t sum =
                choose[static_cast<std::size_t>((i - 1) * n + d - 1)] +
                (i <= d - 1 ? choose[static_cast<std::size_t>(i * n + d - 1)] : 0);
            choose[static_cast<std::size_t>(i * n + d)] = std::min(sum, kSaturated);
        }
    }
    return choose;
}

// C(n, k), or 0 past 2^32: a radix must fit 32 bits.
std::uint64_t SetsOf(int n, int k) {
    Uint128 sets = 1;
    for (int i = 1; i <= k; ++i) {
        sets = sets * static_cast<Uint128>(n - k + i) / static_cast<Uint128>(i);
        if (sets >= (Uint128{1} << 32)) return 0;
    }
    return static_cast<std::uint64_t>(sets);
}

// Which of the searches' formats keys of this many bits need: one word, one
// word of the table, or two.
int FormatClass(double bits) {
    if (bits <= OneWord::kKeyBits) return 0;
    return bits <= QuotientWords::kMostKeyBits ? 1 : 2;
}

// Identical boxes in any order are one position: ranking the set of cells
// they stand on, rather than each box's cell, takes log2(k!) bits less
// for k of them, at the cost of a search per box in each decoding, so it
// is done only where the keys then fit a smaller format.
void RankSets(Layout& layout) {
    double bits = std::log2(static_cast<double>(layout.radix[0]));
    std::vector<std::uint64_t> sets(kBoxKinds, 0);
    for (int kind = 0; kind < kBoxKinds; ++kind) {
        const int k = layout.first[kind + 1] - layout.first[kind];
        if (k == 0) continue;
        const auto n = static_cast<int>(layout.cellOfDigit[kind].size());
        sets[kind] = k > 1 ? SetsOf(n, k) : 0;
        bits += sets[kind] != 0 ? std::log2(static_cast<double>(sets[kind]))
                                : k * std::log2(static_cast<double>(n));
    }
    if (FormatClass(bits) >= FormatClass(layout.keyBits)) return;
    layout.keyBits = bits;
    for (int kind = 0; kind < kBoxKinds; ++kind) {
        if (sets[kind] == 0) continue;
        const int first = layout.first[kind];
        const int k = layout.first[kind + 1] - first;
        layout.radix[first] = static_cast<std::uint32_t>(sets[kind]);
        layout.setSize[first] = static_cast<std::uint8_t>(k);
        for (int f = first + 1; f < first + k; ++f) {
            layout.radix[f] = 1;
            layout.setSize[f] = 0;
        }
        layout.choose[first] = Binomials(static_cast<int>(layout.cellOfDigit[kind].size()), k);
        layout.ranked = true;
    }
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
    layout.setSize.assign(layout.start.size(), 1);
    layout.choose.resize(layout.start.size());
    RankSets(layout);
    return layout;
}

}  // namespace kelvarin::solver
