#include "solver/meeting_costs.h"

#include <algorithm>
#include <bit>

#include "model/content_types.h"

namespace kelvarin::solver {
namespace {

// Tables of more entries than this take too long to fill (some 10 ns an
// entry) for what they may save: rooms of more than about 700 cells with
// two pairs, or 400 with four, go without.
constexpr std::size_t kMostEntries = std::size_t{8} << 20;
constexpr std::uint16_t kUnknown = 0xffff;
constexpr std::uint16_t kCap = 254;
constexpr std::uint8_t kNeverByte = 255;
// No sum found yet: above any sum of capped costs, below kNever.
constexpr std::uint32_t kUnknownSum = 0xfffffffeu;

// The bits set in each set of large boxes.
constexpr auto kOnes = [] {
    std::array<std::uint8_t, std::size_t{1} << MeetingCosts::kMaxLarge> ones{};
    for (std::size_t set = 1; set < ones.size(); ++set) ones[set] = ones[set / 2] + (set & 1);
    return ones;
}();

int SideOf(int d) { return static_cast<int>(FrontSide(static_cast<Direction>(d))); }
int Back(int d) { return static_cast<int>(Opposite(static_cast<Direction>(d))); }
int OppositeSide(int side) { return (side + 2) % 4; }

// The fewest moves that carry a large box of the kind from `from` to each
// cell, ignoring every other box.
void LargeWalks(const Region& region, int kind, int from, std::vector<std::uint16_t>& distance) {
    std::fill(distance.begin(), distance.end(), kUnknown);
    std::vector<int> queue{from};
    distance[static_cast<std::size_t>(from)] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int next = region.next[queue[i]][d];
            if (SideOf(d) == kind % 4 || next == kNoCell || distance[next] != kUnknown) continue;
            distance[next] = static_cast<std::uint16_t>(distance[queue[i]] + 1);
            queue.push_back(next);
        }
    }
}

// The assignments of n boxes to m large boxes that AssignEach tries.
MeetingCosts::Maps AllowedMaps(const MeetingCosts::Across& across, int n, int m);

// The costs of n boxes in up to MeetingCosts::kTriedEach large boxes, a
// pair never possible at kOutOfFew: more than any four finite costs (each
// at most 254) together.
constexpr std::uint32_t kOutOfFew = std::uint32_t{1} << 20;
using Few =
    std::array<std::array<std::uint32_t, MeetingCosts::kTriedEach>, MeetingCosts::kTriedEach>;
template <int N>
std::uint32_t CheapestOfFewBy(const Few& few, const MeetingCosts::Maps& maps);
// The cheapest of the maps, or kNever where each takes a pair never
// possible. The boxes' count is known, so the loop over them unrolls.
std::uint32_t CheapestOfFew(const Few& few, const MeetingCosts::Maps& maps, int n) {
    switch (n) {
        case 1:
            return CheapestOfFewBy<1>(few, maps);
        case 2:
            return CheapestOfFewBy<2>(few, maps);
        case 3:
            return CheapestOfFewBy<3>(few, maps);
        default:
            return CheapestOfFewBy<MeetingCosts::kTriedEach>(few, maps);
    }
}

}  // namespace

MeetingCosts::MeetingCosts(const Region& region, const Layout& layout)
    : layout_(layout), cells_(static_cast<std::size_t>(region.Size())) {
    const int smalls = layout.fields - layout.first[kFirstMarkedSmallKind];
    const int larges = layout.first[kFirstSmallKind] - layout.first[kFirstMarkedLargeKind];
    if (smalls == 0 || larges == 0 || larges > kMaxLarge) return;
    const auto present = [&](int kind) { return layout.first[kind] < layout.first[kind + 1]; };
    std::size_t digits = 0;
    int smallSides = 0;
    for (int side = 0; side < 4; ++side) {
        plainLarge_[side] = present(side);
        smallSides += present(kFirstMarkedSmallKind + side) ? 1 : 0;
        const int kind = kFirstMarkedLargeKind + side;
        if (!present(kind)) continue;
        modeOf_[side] = modes_++;
        digits += layout.cellOfDigit[kind].size();
        stands_[side].assign(cells_, 0);
        for (std::uint16_t cell : layout.cellOfDigit[kind]) stands_[side][cell] = 1;
    }
    if (static_cast<std::size_t>(smallSides * modes_) * cells_ * digits > kMostEntries) return;
    std::size_t entries = 0;
    for (int small = 0; small < 4; ++small) {
        if (!present(kFirstMarkedSmallKind + small)) continue;
        for (int large = 0; large < 4; ++large) {
            if (modeOf_[large] < 0) continue;
            Table& table = table_[static_cast<std::size_t>(small * 4 + large)];
            table.offset = entries;
            table.digits = layout.cellOfDigit[kFirstMarkedLargeKind + large].size();
            entries += static_cast<std::size_t>(modes_) * cells_ * table.digits;
        }
    }
    costs_.assign(entries, kNeverByte);
    for (int small = 0; small < 4; ++small) {
        if (!present(kFirstMarkedSmallKind + small)) continue;
        for (int large = 0; large < 4; ++large) {
            if (modeOf_[large] >= 0) Fill(region, small, large);
        }
    }
    smalls_ = smalls;
    larges_ = larges;
    firstSmall_ = layout.first[kFirstMarkedSmallKind];
    firstLarge_ = layout.first[kFirstMarkedLargeKind];
    for (int j = 0; j < larges; ++j) {
        const int kind = layout.kindOf[firstLarge_ + j];
        largeSide_[j] = kind - kFirstMarkedLargeKind;
        largeMode_[j] = modeOf_[largeSide_[j]];
        largeDigit_[j] = layout.digitOfCell[kind].data();
    }
    // Match answers kNever at once for more boxes than large boxes, and
    // reads none of these then.
    for (int i = 0; i < std::min(smalls, larges); ++i) {
        smallSide_[i] = layout.kindOf[firstSmall_ + i] - kFirstMarkedSmallKind;
        for (int j = 0; j < larges; ++j) {
            const Table& table =
                table_[static_cast<std::size_t>(smallSide_[i] * 4 + largeSide_[j])];
            offset_[i][j] = table.offset;
            across_[i] |= largeSide_[j] != smallSide_[i] ? 1u << j : 0;
        }
    }
    if (smalls <= larges) maps_ = AllowedMaps(across_, smalls, larges);
    if (smalls <= larges && larges <= kTriedEach) {
        static constexpr auto kFew =
            FewMatches(std::make_index_sequence<kTriedEach * kTriedEach>());
        few_ = kFew[static_cast<std::size_t>((smalls - 1) * kTriedEach + larges - 1)];
    }
    active_ = true;
}

// For each cell x a large box of the pair's kind can reach from its cell,
// the ways in start in front of its opening with its moves to x and the
// move in; the costs of the ways there are found backwards, cheapest first
// (rides cost nothing, so the costs are kept in buckets by value).
void MeetingCosts::Fill(const Region& region, int small, int large) {
    const int largeKind = kFirstMarkedLargeKind + large;
    const std::vector<std::uint16_t>& largeCells = layout_.cellOfDigit[largeKind];
    const std::size_t digits = largeCells.size();
    std::uint8_t* table =
        costs_.data() + table_[static_cast<std::size_t>(small * 4 + large)].offset;

    // Off a marked large box: on its own, or riding in a plain large box.
    std::array<bool, DirectionCount> freeMove{};
    for (int d = 0; d < DirectionCount; ++d) {
        freeMove[d] = SideOf(d) != small;
        for (int side = 0; side < 4; ++side)
            freeMove[d] = freeMove[d] || (plainLarge_[side] && SideOf(d) != side);
    }
    const auto inMarked = [&](int side, int cell) {
        return modeOf_[side] >= 0 && stands_[side][static_cast<std::size_t>(cell)] != 0;
    };

    std::vector<std::uint16_t> walk(cells_);
    std::vector<std::uint16_t> cost(static_cast<std::size_t>(modes_) * cells_);
    // The open side of the marked large boxes each mode stands in.
    std::array<int, 5> sideOf{};
    for (int side = 0; side < 4; ++side) {
        if (modeOf_[side] >= 0) sideOf[modeOf_[side]] = side;
    }
    std::array<std::vector<int>, kCap + 1> buckets;
    const auto state = [&](int mode, int cell) {
        return static_cast<std::size_t>(mode) * cells_ + static_cast<std::size_t>(cell);
    };
    const auto reach = [&](int mode, int cell, int value) {
        const auto capped = static_cast<std::uint16_t>(std::min<int>(value, kCap));
        if (cost[state(mode, cell)] <= capped) return;
        cost[state(mode, cell)] = capped;
        buckets[capped].push_back(static_cast<int>(state(mode, cell)));
    };
    const int out = [&] {
        for (int d = 0; d < DirectionCount; ++d) {
            if (SideOf(d) == large) return d;
        }
        return 0;
    }();
    // The move in leaves its square by the side opposite the opening.
    const int inSide = OppositeSide(large);
    for (std::size_t digit = 0; digit < digits; ++digit) {
        LargeWalks(region, largeKind, largeCells[digit], walk);
        std::fill(cost.begin(), cost.end(), kUnknown);
        if (small != inSide) {
            for (std::size_t x = 0; x < cells_; ++x) {
                const int front = region.next[x][out];
                if (walk[x] == kUnknown || front == kNoCell) continue;
                reach(0, front, walk[x] + 1);
                if (inMarked(inSide, front)) reach(modeOf_[inSide], front, walk[x] + 1);
            }
        }
        for (int value = 0; value <= kCap; ++value) {
            std::vector<int>& bucket = buckets[value];
            for (std::size_t i = 0; i < bucket.size(); ++i) {
                const int mode = bucket[i] / static_cast<int>(cells_);
                const int v = bucket[i] % static_cast<int>(cells_);
                if (cost[static_cast<std::size_t>(bucket[i])] != value) continue;
                for (int d = 0; d < DirectionCount; ++d) {
                    // The box comes from u by a move in direction d.
                    const int u = region.next[v][Back(d)];
                    if (u == kNoCell) continue;
                    const int side = SideOf(d);  // the side the move leaves u by
                    if (mode == 0) {
                        if (freeMove[d]) reach(0, u, value + 1);
                        // Carried out of a marked large box through its opening.
                        if (small != side && inMarked(side, u)) reach(modeOf_[side], u, value + 1);
                        continue;
                    }
                    const int holder = sideOf[mode];
                    // A ride: the marked large box is carried with it.
                    if (side != holder && inMarked(holder, u)) reach(mode, u, value);
                    // Carried in, from the floor, a plain large box or
                    // another marked large box opening towards it.
                    if (small != side && OppositeSide(side) == holder) {
                        reach(0, u, value + 1);
                        if (inMarked(side, u)) reach(modeOf_[side], u, value + 1);
                    }
                }
            }
            bucket.clear();
        }
        // The large box's digit first: Match reads a row of states of it.
        std::uint8_t* row = table + digit * cost.size();
        for (std::size_t at = 0; at < cost.size(); ++at) {
            if (cost[at] != kUnknown) row[at] = static_cast<std::uint8_t>(cost[at]);
        }
    }
}

namespace {

using Costs =
    std::array<std::array<std::uint32_t, MeetingCosts::kMaxLarge>, MeetingCosts::kMaxLarge>;

std::uint32_t Sum(std::uint32_t a, std::uint32_t b) {
    return a == MeetingCosts::kNever || b == MeetingCosts::kNever ? MeetingCosts::kNever : a + b;
}

// The general case of Assign, box by box in order over the sets of large
// boxes taken.
[[gnu::noinline]] std::uint32_t AssignOverSets(const Costs& cost, std::uint32_t rows,
                                               std::uint32_t columns) {
    std::array<int, MeetingCosts::kMaxLarge> row;
    std::array<int, MeetingCosts::kMaxLarge> column;
    int rowCount = 0;
    int columnCount = 0;
    for (; rows != 0; rows &= rows - 1) row[rowCount++] = std::countr_zero(rows);
    for (; columns != 0; columns &= columns - 1) column[columnCount++] = std::countr_zero(columns);
    if (rowCount > columnCount) return MeetingCosts::kNever;
    std::array<std::uint32_t, std::size_t{1} << MeetingCosts::kMaxLarge> best;
    const std::uint32_t sets = 1u << columnCount;
    std::fill(best.begin(), best.begin() + sets, MeetingCosts::kNever);
    best[0] = 0;
    std::uint32_t least = MeetingCosts::kNever;
    for (std::uint32_t taken = 0; taken < sets; ++taken) {
        const std::uint32_t sum = best[taken];
        if (sum == MeetingCosts::kNever) continue;
        const int i = kOnes[taken];
        if (i == rowCount) {
            least = std::min(least, sum);
            continue;
        }
        for (int c = 0; c < columnCount; ++c) {
            const std::uint32_t x = cost[row[i]][column[c]];
            if ((taken >> c & 1) != 0 || x == MeetingCosts::kNever) continue;
            best[taken | 1u << c] = std::min(best[taken | 1u << c], sum + x);
        }
    }
    return least;
}

// The cheapest one-to-one assignment of the boxes of `rows` to the large
// boxes of `columns` (sets of indices, as bits), or kNever. A side mostly
// has one or two boxes.
std::uint32_t Assign(const Costs& cost, std::uint32_t rows, std::uint32_t columns) {
    if (rows == 0) return 0;
    const int first = std::countr_zero(rows);
    if ((rows & (rows - 1)) == 0) {
        std::uint32_t least = MeetingCosts::kNever;
        for (; columns != 0; columns &= columns - 1)
            least = std::min(least, cost[first][std::countr_zero(columns)]);
        return least;
    }
    // More than two: std::popcount is a library call where the machine
    // has no instruction for it.
    const std::uint32_t rest = rows & (rows - 1);
    if ((rest & (rest - 1)) != 0) return AssignOverSets(cost, rows, columns);
    const int second = std::countr_zero(rows & (rows - 1));
    std::uint32_t least = MeetingCosts::kNever;
    for (std::uint32_t a = columns; a != 0; a &= a - 1) {
        for (std::uint32_t b = columns & ~(a & -a); b != 0; b &= b - 1) {
            least = std::min(
                least, Sum(cost[first][std::countr_zero(a)], cost[second][std::countr_zero(b)]));
        }
    }
    return least;
}

constexpr int kTriedEach = MeetingCosts::kTriedEach;
constexpr int kDepthFirst = 5;
using Across = MeetingCosts::Across;
using Floors = std::array<std::uint32_t, MeetingCosts::kMaxLarge + 1>;

// Every one-to-one map of n boxes to m large boxes, n <= m <= kTriedEach:
// the large box of each box, by n and m.
constexpr auto kInjections = [] {
    using Maps = MeetingCosts::Maps;
    std::array<std::array<Maps, kTriedEach + 1>, kTriedEach + 1> all{};
    for (int n = 1; n <= kTriedEach; ++n) {
        for (int m = n; m <= kTriedEach; ++m) {
            int codes = 1;
            for (int i = 0; i < n; ++i) codes *= m;
            for (int code = 0; code < codes; ++code) {
                std::array<std::uint8_t, kTriedEach> to{};
                unsigned taken = 0;
                bool distinct = true;
                for (int i = 0, rest = code; i < n; ++i, rest /= m) {
                    to[i] = static_cast<std::uint8_t>(rest % m);
                    distinct = distinct && (taken >> to[i] & 1) == 0;
                    taken |= 1u << to[i];
                }
                if (distinct) all[n][m].to[all[n][m].count++] = to;
            }
        }
    }
    return all;
}();

// Depth first over the boxes from I on, cut where the sum so far and the
// cheapest cost of each box left, floor[I + 1] on, reach the cheapest
// assignment found.
template <int I>
[[gnu::always_inline]] inline void AssignFrom(const Costs& cost, const Across& across,
                                              const Floors& floor, int n, int m,
                                              std::uint32_t taken, std::uint32_t sum, bool crossed,
                                              std::uint32_t& best) {
    if constexpr (I < kDepthFirst) {
        if (I == n) {
            best = sum;
            return;
        }
        for (int j = 0; j < m; ++j) {
            const std::uint32_t x = cost[I][j];
            const bool away = (across[I] >> j & 1) != 0;
            if ((taken >> j & 1) != 0 || x == MeetingCosts::kNever ||
                sum + x + floor[I + 1] >= best || (away && crossed))
                continue;
            AssignFrom<I + 1>(cost, across, floor, n, m, taken | 1u << j, sum + x, crossed || away,
                              best);
        }
    } else {
        best = sum;
    }
}

// With a few large boxes there are few assignments, and trying each of
// the maps that take at most one box across costs less than taking the
// sides apart.
template <int N>
std::uint32_t CheapestOfFewBy(const Few& few, const MeetingCosts::Maps& maps) {
    std::uint32_t best = kOutOfFew;
    for (int k = 0; k < maps.count; ++k) {
        std::uint32_t sum = 0;
        for (int i = 0; i < N; ++i) sum += few[i][maps.to[k][i]];
        best = std::min(best, sum);
    }
    return best >= kOutOfFew ? MeetingCosts::kNever : best;
}

std::uint32_t AssignEach(const Costs& cost, const MeetingCosts::Maps& maps, int n, int m) {
    Few few;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) few[i][j] = std::min(cost[i][j], kOutOfFew);
    }
    return CheapestOfFew(few, maps, n);
}

// The maps of kInjections that take at most one box across.
MeetingCosts::Maps AllowedMaps(const Across& across, int n, int m) {
    MeetingCosts::Maps allowed;
    if (n == 0 || m > kTriedEach) return allowed;
    const MeetingCosts::Maps& maps = kInjections[n][m];
    for (int k = 0; k < maps.count; ++k) {
        int crossing = 0;
        for (int i = 0; i < n; ++i) crossing += across[i] >> maps.to[k][i] & 1;
        if (crossing <= 1) allowed.to[allowed.count++] = maps.to[k];
    }
    return allowed;
}

// Box by box, for up to kDepthFirst large boxes: every assignment of up
// to kTriedEach, and depth first above.
[[gnu::always_inline]] inline std::uint32_t AssignByBoxes(const Costs& cost, const Across& across,
                                                          const MeetingCosts::Maps& maps, int n,
                                                          int m) {
    if (n == 0) return 0;
    if (m <= kTriedEach) return AssignEach(cost, maps, n, m);
    Floors floor{};
    for (int i = n; i-- > 0;) {
        const std::uint32_t least = *std::min_element(cost[i].begin(), cost[i].begin() + m);
        if (least == MeetingCosts::kNever) return MeetingCosts::kNever;
        floor[i] = floor[i + 1] + least;
    }
    std::uint32_t best = MeetingCosts::kNever;
    AssignFrom<0>(cost, across, floor, n, m, 0, 0, false, best);
    return best;
}

}  // namespace

// With no box across, each side's boxes go to its own large boxes, apart
// from the others': the cheapest is the sum of each side's cheapest. With
// box i across to large box j, the rest is the same less i on i's side and
// less j on j's: every assignment is one of these, and each is the
// cheapest of its kind.
std::uint32_t MeetingCosts::CheapestAssignment(const Costs& cost, const Sides& smallSide,
                                               const Sides& largeSide, int n, int m) {
    Across across{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) across[i] |= largeSide[j] != smallSide[i] ? 1u << j : 0;
    }
    return CheapestAssignment(cost, smallSide, largeSide, across, AllowedMaps(across, n, m), n, m);
}

std::uint32_t MeetingCosts::CheapestAssignment(const Costs& cost, const Sides& smallSide,
                                               const Sides& largeSide, const Across& across,
                                               const Maps& maps, int n, int m) {
    if (m <= kDepthFirst) return AssignByBoxes(cost, across, maps, n, m);
    std::array<std::uint32_t, 4> rows{};
    std::array<std::uint32_t, 4> columns{};
    for (int i = 0; i < n; ++i) rows[smallSide[i]] |= 1u << i;
    for (int j = 0; j < m; ++j) columns[largeSide[j]] |= 1u << j;
    std::array<std::uint32_t, 4> own{};
    for (int side = 0; side < 4; ++side) own[side] = Assign(cost, rows[side], columns[side]);
    std::uint32_t least = Sum(Sum(own[0], own[1]), Sum(own[2], own[3]));
    std::array<std::uint32_t, kMaxLarge> withoutLarge{};
    std::uint32_t found = 0;  // the large boxes withoutLarge holds
    for (int i = 0; i < n; ++i) {
        const int a = smallSide[i];
        std::uint32_t withoutBox = kUnknownSum;
        for (int j = 0; j < m; ++j) {
            const int b = largeSide[j];
            if (b == a || cost[i][j] == kNever) continue;
            if (withoutBox == kUnknownSum)
                withoutBox = Assign(cost, rows[a] & ~(1u << i), columns[a]);
            if (withoutBox == kNever) break;
            if ((found >> j & 1) == 0) {
                withoutLarge[j] = Assign(cost, rows[b], columns[b] & ~(1u << j));
                found |= 1u << j;
            }
            std::uint32_t total = Sum(cost[i][j], Sum(withoutBox, withoutLarge[j]));
            for (int side = 0; side < 4; ++side) {
                if (side != a && side != b) total = Sum(total, own[side]);
            }
            least = std::min(least, total);
        }
    }
    return least;
}

std::size_t MeetingCosts::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& stands : stands_) bytes += stands.capacity();
    return bytes + costs_.capacity();
}

template <typename Rows>
void MeetingCosts::ReadCosts(const Cells& cells, int n, int m, std::uint32_t never,
                             Rows& rows) const {
    std::array<int, kMaxLarge> at;              // the large boxes' cells
    std::array<std::size_t, kMaxLarge> column;  // where their digits' states start
    const std::size_t states = static_cast<std::size_t>(modes_) * cells_;
    for (int j = 0; j < m; ++j) {
        at[j] = cells[firstLarge_ + j];
        column[j] = static_cast<std::size_t>(largeDigit_[j][at[j]]) * states;
    }
    const std::uint8_t* costs = costs_.data();
    for (int i = 0; i < n; ++i) {
        // The state of box i: its cell, and the kind of marked large box
        // it is in, large box j (its holder) or none.
        const int cell = cells[firstSmall_ + i];
        int mode = 0;
        int holder = -1;
        for (int j = 0; j < m; ++j) {
            if (at[j] != cell) continue;
            holder = j;
            mode = largeMode_[j];
        }
        const std::size_t state = static_cast<std::size_t>(mode) * cells_ + cell;
        for (int j = 0; j < m; ++j) {
            const std::uint8_t c = costs[offset_[i][j] + column[j] + state];
            rows[i][j] = j == holder ? 0 : c == kNeverByte ? never : c;
        }
    }
}

// Few large boxes have few assignments: trying each costs less than
// looking for a shortcut first.
template <int N, int M>
std::uint32_t MeetingCosts::MatchFew(const Cells& cells) const {
    Few few;
    ReadCosts(cells, N, M, kOutOfFew, few);
    return CheapestOfFewBy<N>(few, maps_);
}

std::uint32_t MeetingCosts::Match(const Cells& cells) const {
    if (!active_) return 0;
    if (few_ != nullptr) return (this->*few_)(cells);
    if (smalls_ > larges_) return kNever;
    Costs cost;
    ReadCosts(cells, smalls_, larges_, kNever, cost);
    return Cheapest(cost);
}

// Each box at its cheapest large box of its own side, but the one that
// gains the most at its cheapest across: where no two share a large box,
// nothing is cheaper.
std::uint32_t MeetingCosts::Cheapest(const Costs& cost) const {
    const int n = smalls_;
    const int m = larges_;
    std::array<int, kMaxLarge> own;
    std::array<int, kMaxLarge> any;
    std::array<std::uint32_t, kMaxLarge> saved;  // by going to any[i], not own[i]
    for (int i = 0; i < n; ++i) {
        // The first cheapest of all, and of its own side.
        int anyAt = 0;
        int ownAt = -1;
        std::uint32_t anyCost = kNever;
        std::uint32_t ownCost = kNever;
        for (int j = 0; j < m; ++j) {
            const std::uint32_t x = cost[i][j];
            if (x < anyCost) {
                anyCost = x;
                anyAt = j;
            }
            if (((across_[i] >> j) & 1) == 0 && (ownAt < 0 || x < ownCost)) {
                ownCost = x;
                ownAt = j;
            }
        }
        if (anyCost == kNever) return kNever;
        any[i] = anyAt;
        own[i] = ownAt;
        saved[i] = ownCost - anyCost;
    }
    int crosser = -1;
    std::uint32_t gain = 0;
    for (int i = 0; i < n; ++i) {
        if (saved[i] > gain) {
            gain = saved[i];
            crosser = i;
        }
    }
    std::uint32_t cheapest = 0;
    std::uint32_t chosen = 0;
    for (int i = 0; i < n && cheapest < kNever; ++i) {
        const int j = i == crosser ? any[i] : own[i];
        cheapest = j < 0 || cost[i][j] == kNever ? kNever : cheapest + cost[i][j];
        chosen |= j < 0 ? 0 : 1u << j;
    }
    if (cheapest < kNever && kOnes[chosen] == n) return cheapest;
    return CheapestAssignment(cost, smallSide_, largeSide_, across_, maps_, n, m);
}

}  // namespace kelvarin::solver
