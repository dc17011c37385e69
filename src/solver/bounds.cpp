#include "solver/bounds.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "model/content_types.h"
#include "solver/bound_parts.h"
#include "solver/move_table.h"

namespace kelvarin::solver {
namespace {

// The open side of the marked large box the content holds, or -1.
int MarkedSide(int content) {
    const int large = LargeKeyOf(content);
    return IsMarkedBoxKey(large) ? static_cast<int>(BoxOfKey(large).open) : -1;
}

bool Present(const Layout& layout, int kind) { return layout.first[kind] < layout.first[kind + 1]; }

// Directions a small box opening to `side` can ever be carried in: not
// towards its opening on its own, and any that a large box of the region,
// in which it may ride, can be carried in.
std::array<bool, DirectionCount> SmallCarries(const Layout& layout, int side) {
    std::array<bool, DirectionCount> can{};
    for (int d = 0; d < DirectionCount; ++d) {
        const int front = static_cast<int>(FrontSide(static_cast<Direction>(d)));
        can[d] = front != side;
        for (int large = 0; large < kFirstSmallKind; ++large) {
            can[d] = can[d] || (Present(layout, large) && front != large % 4);
        }
    }
    return can;
}

// Breadth first from the player's square over the whole region.
void Walks(const Region& region, int from, std::uint16_t* distance) {
    std::fill(distance, distance + region.Size(), kNoSolution);
    std::vector<int> queue{from};
    distance[from] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int next = region.next[queue[i]][d];
            if (next == kNoCell || distance[next] != kNoSolution) continue;
            distance[next] = static_cast<std::uint16_t>(distance[queue[i]] + 1);
            queue.push_back(next);
        }
    }
}

using Words = std::array<std::uint64_t, sizeof(RemainingBounds::Memo::Signature) / 8>;
Words WordsOf(const RemainingBounds::Memo::Signature& signature) {
    Words words;
    std::memcpy(words.data(), signature.data(), sizeof(words));
    return words;
}

std::uint64_t PlacingHash(RemainingBounds::Placing placing) {
    return MemoHash(std::array<std::uint64_t, 2>{static_cast<std::uint64_t>(placing),
                                                 static_cast<std::uint64_t>(placing >> 64)});
}

}  // namespace

std::size_t RemainingBounds::Bytes() const {
    std::size_t bytes =
        rowOf_.capacity() * sizeof(rowOf_[0]) + walk_.capacity() * sizeof(walk_[0]) +
        placed_.capacity() * sizeof(placed_[0]) + sideCosts_.capacity() * sizeof(SideCosts) +
        meetings_.Bytes() + visits_.Bytes();
    for (const auto& bySide : carry_) {
        for (const auto& carry : bySide) bytes += carry.capacity() * sizeof(carry[0]);
    }
    return bytes;
}

RemainingBounds::RemainingBounds(const Region& region, const Layout& layout, double visitKeyBits)
    : layout_(layout),
      cells_(static_cast<std::size_t>(region.Size())),
      firstMarkedSmall_(layout.first[kFirstMarkedSmallKind]),
      hopeless_(layout.staticStrays > 0),
      meetings_(region, layout),
      visits_(region, layout, visitKeyBits) {
    rowOf_.assign(cells_, -1);
    int rows = 0;
    for (int kind = kFirstMarkedSmallKind; kind < kBoxKinds; ++kind) {
        for (std::uint16_t cell : layout.cellOfDigit[kind]) {
            if (rowOf_[cell] < 0) rowOf_[cell] = rows++;
        }
    }
    walk_.resize(static_cast<std::size_t>(rows) * cells_);
    for (std::size_t cell = 0; cell < cells_; ++cell) {
        if (rowOf_[cell] >= 0) {
            Walks(region, static_cast<int>(cell),
                  walk_.data() + static_cast<std::size_t>(rowOf_[cell]) * cells_);
        }
    }

    for (int large = 0; large < 4; ++large) {
        const int kind = kFirstMarkedLargeKind + large;
        targets_[large] = layout.first[kind + 1] - layout.first[kind];
    }
    const int firstLarge = layout.first[kFirstMarkedLargeKind];
    const int firstSmall = layout.first[kFirstSmallKind];
    for (int f = firstLarge; f < firstSmall; ++f) placed_.push_back(f);
    for (int f = firstMarkedSmall_; f < layout.fields; ++f) placed_.push_back(f);
    // Every cell is below 2^bits - 1, so a word of a placing never has
    // every bit set.
    const int bits = static_cast<int>(std::bit_width(cells_));
    const auto perWord = static_cast<std::size_t>(64 / bits);
    if (placed_.size() <= 2 * perWord) {
        cellBits_ = bits;
        lowFields_ = std::min(placed_.size(), perWord);
    }
    // Up to four marked boxes of each size, their cells are read as they
    // stand, a word for each size (whose fields are consecutive): where
    // there are fewer, the mask drops the cells read past them.
    const auto larges = static_cast<std::size_t>(firstSmall - firstLarge);
    const auto smalls = static_cast<std::size_t>(layout.fields - firstMarkedSmall_);
    if (larges <= kCellsPerWord && smalls <= kCellsPerWord &&
        firstMarkedSmall_ + kCellsPerWord <= static_cast<std::size_t>(kMaxFields)) {
        const auto mask = [](std::size_t n) {
            return n == kCellsPerWord ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * n)) - 1;
        };
        largeMask_ = mask(larges);
        smallMask_ = mask(smalls);
        firstLarge_ = firstLarge;
    }
    for (int small = 0; small < 4; ++small) {
        const auto can = SmallCarries(layout, small);
        for (int large = 0; large < 4; ++large) {
            std::vector<std::uint16_t>& carry = carry_[small][large];
            carry.assign(cells_, kNoSolution);
            // A small box opening away from the large box's opening would
            // face it on the way in: that move is the player's step out.
            if (targets_[large] == 0 ||
                small == static_cast<int>(Opposite(static_cast<Side>(large))))
                continue;
            const int out = DirectionThrough(large);
            std::vector<int> queue;
            for (std::uint16_t cell : layout.cellOfDigit[kFirstMarkedLargeKind + large]) {
                const int front = region.next[cell][out];
                if (front == kNoCell || carry[front] == 0) continue;
                carry[front] = 0;
                queue.push_back(front);
            }
            // Backwards: a box at `from` may be carried in d to the cell.
            for (std::size_t i = 0; i < queue.size(); ++i) {
                for (int d = 0; d < DirectionCount; ++d) {
                    if (!can[d]) continue;
                    const int from = region.next[queue[i]][Opposite(static_cast<Direction>(d))];
                    if (from == kNoCell || carry[from] != kNoSolution) continue;
                    carry[from] = static_cast<std::uint16_t>(carry[queue[i]] + 1);
                    queue.push_back(from);
                }
            }
        }
    }
    SetUpSides(layout);
}

template <typename SideAt>
bool RemainingBounds::Gather(const Cells& cells, const SideAt& sideAt, Marked& boxes) const {
    boxes.count = layout_.fields - firstMarkedSmall_;
    if (boxes.count > kMaxBoxes) return false;
    int unplaced = 0;
    int placed = boxes.count;
    boxes.signature = {};
    for (int f = firstMarkedSmall_; f < layout_.fields; ++f) {
        const int side = sideAt(cells[f]);
        const int at = side < 0 ? unplaced++ : --placed;
        boxes.cell[at] = cells[f];
        boxes.side[at] = static_cast<std::uint8_t>((layout_.kindOf[f] - kFirstSmallKind) % 4);
        boxes.placedIn[at] = static_cast<std::int8_t>(side);
        // The region has fewer than 2500 cells: 8 * cell + 5 fits 16 bits.
        if (f - firstMarkedSmall_ < Memo::kBoxes) {
            boxes.signature[f - firstMarkedSmall_] =
                static_cast<std::uint16_t>(cells[f] * 8 + side + 2);
        }
    }
    boxes.unplaced = unplaced;
    return true;
}

// The shortest walk through all the boxes that ends at box j, found over
// the subsets; walked backwards it is the shortest that starts there.
void RemainingBounds::Tails(const Marked& boxes, Parent& parent) const {
    const int n = boxes.unplaced;
    parent.boxes = n;
    Rows(boxes, parent);
    if (n > kExactTour) {
        std::fill(parent.tail.begin(), parent.tail.begin() + n, 1);
        return;
    }
    std::array<std::array<std::uint32_t, kExactTour>, kExactTour> walk;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) walk[i][j] = WalkOnRow(parent.row[i], boxes.cell[j]);
    }
    const auto set = [&](int j, std::uint32_t through) {
        parent.tail[j] = static_cast<std::uint16_t>(through + 1);
    };
    // Up to three boxes, the walks through the set are written out: the
    // last leg into j after the one into the other box, as the sets' walks
    // below would find them.
    if (n <= 3) {
        if (n == 1) set(0, 0);
        if (n == 2) {
            set(0, walk[1][0]);
            set(1, walk[0][1]);
        }
        if (n == 3) {
            for (int j = 0; j < 3; ++j) {
                const int a = j == 0 ? 1 : 0;
                const int b = j == 2 ? 1 : 2;
                set(j, std::min(walk[b][a] + walk[a][j], walk[a][b] + walk[b][j]));
            }
        }
        return;
    }
    std::array<std::array<std::uint32_t, kExactTour>, 1 << kExactTour> best;
    ShortestWalksThroughSets(n, walk, best);
    for (int j = 0; j < n; ++j) set(j, best[(1 << n) - 1][j]);
}

void RemainingBounds::Rows(const Marked& boxes, Parent& parent) const {
    for (int j = 0; j < boxes.unplaced; ++j) {
        parent.row[j] = static_cast<std::uint16_t>(rowOf_[boxes.cell[j]]);
        parent.walks[j] = RowOfWalks(parent.row[j]);
    }
}

// The cheapest one-to-one assignment of the boxes to the marked large
// boxes with at most one box in a large box of another side: every box at
// its own side, or one box i across to a side L and the rest at theirs.
// Either fits where no side is left with more boxes than large boxes, and
// costs the sum of its boxes' costs, each where it is finite. How many
// boxes each side has does not depend on the position, so which sides are
// crowded, and which boxes may be the one across, are known beforehand
// (see SetUpSides), as is each box's cheapest way across from its state.
std::uint32_t RemainingBounds::Match(const Marked& boxes) const {
    std::uint32_t sum = 0;  // of the finite costs at the boxes' own sides
    int stuck = 0;          // boxes that cannot end at their own side
    std::uint32_t stuckAcross = kFar;
    // The least that taking one box across instead adds to the sum,
    // negative where it saves; kFar while no box may go across.
    auto gain = static_cast<std::int32_t>(kFar);
    for (int i = 0; i < boxes.count; ++i) {
        const int side = boxes.side[i];
        const SideCosts& costs = sideCosts_[SideCostsAt(side, boxes.placedIn[i], boxes.cell[i])];
        const bool across = mayCross_[side] && costs.across != kNoSolution;
        if (costs.own == kNoSolution) {
            ++stuck;
            stuckAcross = across ? costs.across : kFar;
            continue;
        }
        sum += costs.own;
        if (across) gain = std::min(gain, static_cast<std::int32_t>(costs.across - costs.own));
    }
    const std::uint32_t best = stuck == 0 && crowded_ == 0 ? sum : kFar;
    if (stuck > 1) return kFar;
    if (stuck == 1) return stuckAcross < kFar ? sum + stuckAcross : kFar;
    if (gain >= static_cast<std::int32_t>(kFar)) return best;
    return std::min(best, static_cast<std::uint32_t>(static_cast<std::int32_t>(sum) + gain));
}

void RemainingBounds::SetUpSides(const Layout& layout) {
    std::array<int, 4> over{};  // the boxes of each side beyond its large boxes
    for (int side = 0; side < 4; ++side) over[side] = -targets_[side];
    for (int f = firstMarkedSmall_; f < layout.fields; ++f)
        ++over[(layout.kindOf[f] - kFirstSmallKind) % 4];
    for (int side = 0; side < 4; ++side) crowded_ |= over[side] > 0 ? 1 << side : 0;
    // Box i across must leave its side fitting and every other side too.
    for (int side = 0; side < 4; ++side)
        mayCross_[side] = (crowded_ & ~(1 << side)) == 0 && over[side] <= 1;
    // c(s, L) for a box of the side, in the large box of that open side
    // (or -1), on the cell.
    const auto cost = [&](int side, int placedIn, std::size_t cell, int large) -> std::uint32_t {
        if (placedIn == large) return 0;
        const std::uint16_t steps = carry_[side][large][cell];
        return steps == kNoSolution ? kFar : steps + 1u;
    };
    const auto narrow = [](std::uint32_t value) {
        return value >= kFar ? kNoSolution : static_cast<std::uint16_t>(value);
    };
    // A row for each large box a box may stand in, or none.
    constexpr int kRows = 5;
    int rows = 0;
    for (int side = 0; side < 4; ++side) {
        if (!Present(layout, kFirstMarkedSmallKind + side)) continue;
        sideRows_[side] = rows;
        rows += kRows;
    }
    sideCosts_.assign(static_cast<std::size_t>(rows) * cells_, SideCosts{});
    for (int side = 0; side < 4; ++side) {
        if (!Present(layout, kFirstMarkedSmallKind + side)) continue;
        for (int placedIn = -1; placedIn < kRows - 1; ++placedIn) {
            for (std::size_t cell = 0; cell < cells_; ++cell) {
                std::uint32_t across = kFar;
                for (int large = 0; large < 4; ++large) {
                    if (large != side && over[large] < 0)
                        across = std::min(across, cost(side, placedIn, cell, large));
                }
                sideCosts_[SideCostsAt(side, placedIn, static_cast<int>(cell))] = {
                    narrow(cost(side, placedIn, cell, side)), narrow(across)};
            }
        }
    }
}

RemainingBounds::Placing RemainingBounds::PackedPlacing(const Cells& cells) const {
    if (cellBits_ == 0) return kNoPlacing;
    // A word at a time: a shift of the whole number by a count known only
    // at run time costs several.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (std::size_t i = 0; i < lowFields_; ++i) low = low << cellBits_ | cells[placed_[i]];
    for (std::size_t i = lowFields_; i < placed_.size(); ++i)
        high = high << cellBits_ | cells[placed_[i]];
    return static_cast<Placing>(high) << 64 | low;
}

Bound RemainingBounds::Met(const Cells& cells, std::uint32_t sides) const {
    const std::uint32_t meet = meetings_.Match(cells);
    return Combine(0, meet == MeetingCosts::kNever ? kFar : std::max(sides, meet));
}

const RemainingBounds::Memo::Known* RemainingBounds::KnownOf(Placing placing,
                                                             const Memo& memo) const {
    if (memo.known_.empty()) return nullptr;
    const Memo::Known& known = memo.known_[PlacingHash(placing) & (memo.known_.size() - 1)];
    return known.placing == placing ? &known : nullptr;
}

bool RemainingBounds::Recall(Placing placing, Memo& memo, Parent& parent) const {
    const Memo::Known* found = KnownOf(placing, memo);
    if (found == nullptr) return false;
    const Memo::Known& known = *found;
    parent.placing = placing;
    parent.boxes = known.boxes;
    // All of a line, a copy of known length: cheaper than a call to copy
    // only its boxes.
    std::memcpy(parent.row.data(), known.row.data(), sizeof(known.row));
    std::memcpy(parent.tail.data(), known.tail.data(), sizeof(known.tail));
    for (int j = 0; j < known.boxes; ++j) parent.walks[j] = RowOfWalks(known.row[j]);
    parent.match = known.match;
    parent.sides = known.sides;
    parent.hopeless = known.hopeless;
    return true;
}

void RemainingBounds::Remember(const Parent& parent, Memo& memo) const {
    // A hopeless parent's walks may be unset; its boxes are not read.
    const int boxes = parent.hopeless ? 0 : parent.boxes;
    if (parent.placing == kNoPlacing || boxes > kExactTour) return;
    Memo::Known& known =
        SlotToWrite(memo.known_, memo.knownWrites_, memo.Room(), Memo::kSlots, Memo::kFirstSlots,
                    PlacingHash(parent.placing), [](const Memo::Known& held) {
                        return held.placing == kNoPlacing ? 0 : PlacingHash(held.placing);
                    });
    known.placing = parent.placing;
    known.boxes = static_cast<std::uint8_t>(boxes);
    // A line's length whatever the boxes, as bytes: beyond the boxes the
    // parent's entries are unset, and are never read back.
    std::memcpy(known.row.data(), parent.row.data(), sizeof(known.row));
    std::memcpy(known.tail.data(), parent.tail.data(), sizeof(known.tail));
    known.match = parent.match;
    known.sides = parent.sides;
    known.hopeless = parent.hopeless;
}

Bound RemainingBounds::Combine(std::uint32_t tour, std::uint32_t match) const {
    if (hopeless_ || match >= kFar) return {kNoSolution, kNoSolution};
    const std::uint32_t moves = std::min<std::uint32_t>(std::max(tour, match), kNoSolution - 1);
    return {static_cast<std::uint16_t>(moves),
            static_cast<std::uint16_t>(std::min<std::uint32_t>(match, kNoSolution - 1))};
}

void RemainingBounds::Evaluate(const Marked& boxes, Parent& parent, Memo* memo) const {
    const bool kept = memo != nullptr && boxes.count > 0 && boxes.count <= Memo::kBoxes &&
                      boxes.unplaced <= kExactTour;
    const Words words = kept ? WordsOf(boxes.signature) : Words{};
    const std::uint64_t hash = kept ? MemoHash(words) : 0;
    if (kept && !memo->slots_.empty()) {
        const Memo::Slot* slot = &memo->slots_[hash & (memo->slots_.size() - 1)];
        if (WordsOf(slot->signature) == words) {
            parent.boxes = boxes.unplaced;
            Rows(boxes, parent);
            std::memcpy(parent.tail.data(), slot->tail.data(), sizeof(slot->tail));
            parent.match = slot->match;
            parent.hopeless = Hopeless(parent.match);
            return;
        }
    }
    Tails(boxes, parent);
    parent.match = Combine(0, Match(boxes));
    parent.hopeless = Hopeless(parent.match);
    if (kept) {
        Memo::Slot& slot =
            SlotToWrite(memo->slots_, memo->slotWrites_, memo->Room(), Memo::kSlots,
                        Memo::kFirstSlots, hash, [](const Memo::Slot& held) {
                            return held.signature[0] == 0 ? 0 : MemoHash(WordsOf(held.signature));
                        });
        slot.signature = boxes.signature;
        std::memcpy(slot.tail.data(), parent.tail.data(), sizeof(slot.tail));
        slot.match = parent.match;
    }
}

template <typename SideAt>
void RemainingBounds::Find(const Cells& cells, const SideAt& sideAt, Memo* memo,
                           Parent& parent) const {
    Marked boxes;
    parent.hopeless = hopeless_ || !Gather(cells, sideAt, boxes);
    if (parent.hopeless) return;
    Evaluate(boxes, parent, memo);
    if (parent.hopeless) return;
    parent.sides = parent.match.boxMoves;
    parent.match = Met(cells, parent.sides);
    parent.hopeless = Hopeless(parent.match);
}

void RemainingBounds::PrepareAnew(const Cells& cells, const std::uint8_t* content, Placing placing,
                                  Parent& parent, Memo* memo) const {
    if (visits_.Active()) {
        visits_.Prepare(cells, parent.visits, memo != nullptr ? &memo->visits_ : nullptr,
                        memo != nullptr ? memo->Room() : 0);
    }
    if (placing != kNoPlacing && Recall(placing, *memo, parent)) return;
    Find(
        cells, [&](int cell) { return MarkedSide(content[cell]); }, memo, parent);
    parent.placing = placing;
    if (placing != kNoPlacing) Remember(parent, *memo);
}

Bound RemainingBounds::Visit(Bound bound, const LargeVisits::Walks& walks, int player) const {
    const std::uint32_t moves = std::max<std::uint32_t>(bound.moves, visits_.Moves(walks, player));
    bound.moves = static_cast<std::uint16_t>(std::min<std::uint32_t>(moves, kNoSolution - 1));
    return bound;
}

Bound RemainingBounds::AfterMarkedMove(const Parent& parent, const Cells& cells,
                                       const std::uint8_t* content, int tag, int p, int q,
                                       Memo* memo) const {
    const Bound bound = Moved(parent, cells, content, tag, p, q, memo);
    if (!visits_.Active()) return bound;
    if (memo != nullptr) return Visited(bound, visits_.Kept(cells, memo->visits_, memo->Room()), q);
    LargeVisits::Walks walks;
    visits_.Prepare(cells, walks, nullptr, 0);
    return Visited(bound, walks, q);
}

Bound RemainingBounds::Moved(const Parent& parent, const Cells& cells, const std::uint8_t* content,
                             int tag, int p, int q, Memo* memo) const {
    // A marked large box moved without a marked small box: the walks and
    // h_match are the parent's (see AfterBoxMove), only h_meet may change.
    const bool large = tag >= 2 * DirectionCount;
    const bool carried = IsMarkedBoxKey(SmallKeyOf(content[p]));
    if (!carried && parent.hopeless) return {kNoSolution, kNoSolution};
    const Placing placing = memo != nullptr ? PlacingOf(cells) : kNoPlacing;
    if (placing != kNoPlacing) {
        // Read where it is kept: a parent's copy would cost more than the walk.
        if (const Memo::Known* known = KnownOf(placing, *memo); known != nullptr) {
            return known->hopeless ? Bound{kNoSolution, kNoSolution}
                                   : Walked(known->row.data(), known->tail.data(), known->boxes, q,
                                            known->match);
        }
    }
    Parent child;
    if (!carried) {
        const Bound match = Met(cells, parent.sides);
        if (placing != kNoPlacing && parent.boxes <= kExactTour) {
            child = parent;
            child.placing = placing;
            child.match = match;
            child.hopeless = Hopeless(match);
            Remember(child, *memo);
        }
        return Walked(parent, q, match);
    }
    // The large box that moved took its small box along, so that box's
    // large box is read where it stood.
    Find(
        cells, [&](int cell) { return MarkedSide(content[large && cell == q ? p : cell]); }, memo,
        child);
    child.placing = placing;
    if (placing != kNoPlacing) Remember(child, *memo);
    if (child.hopeless) return {kNoSolution, kNoSolution};
    return Walked(child, q, child.match);
}

Bound RemainingBounds::Of(const Cells& cells, const std::uint8_t* content) const {
    Parent parent;
    Prepare(cells, content, parent);
    return AfterStep(parent, cells[0]);
}

}  // namespace kelvarin::solver
