#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "model/move_kind.h"
#include "solver/bounds.h"
#include "solver/dead_boxes.h"
#include "solver/fast_divide.h"
#include "solver/key_format.h"
#include "solver/layout.h"
#include "solver/move_table.h"
#include "solver/position_cells.h"
#include "solver/region.h"

namespace kelvarin::solver {

// The moves between keys: a key is decoded into cells, the four moves are
// looked up in the table derived from MovePlayer, and each child is encoded
// again. A step changes the player's digit alone, the lowest one. A child in
// which a marked small box has just become dead is left out.
template <class Key>
class PositionMoves {
  public:
    struct Child {
        Key key;
        std::size_t home;  // filled in by the caller
        std::uint8_t tag;  // the letter's index in the history alphabet
        bool boxMove;
        bool goal;           // every marked small box placed
        std::uint16_t from;  // the player's cell before the move
        std::uint16_t to;    // and after it
        Bound bound;         // filled in by the caller where it searches informed
    };

    PositionMoves(const Region& region, const Layout& layout, const DeadBoxes& dead)
        : region_(region), layout_(layout), dead_(dead), moves_(Moves()) {
        Key place = 1;
        for (int f = 0; f < layout.fields; ++f) {
            divide_[f] = FastDivide(layout.radix[f]);
            radix_[f] = layout.radix[f];
            place_[f] = place;
            place *= layout.radix[f];
            if (f == 0) continue;
            digitOf_[f] = layout.digitOfCell[layout.kindOf[f]].data();
            cellOf_[f] = layout.cellOfDigit[layout.kindOf[f]].data();
        }
        fields_ = layout.fields;
        ranked_ = layout.ranked;
        for (int f = 1; f < layout.fields; ++f) {
            setSize_[f] = layout.setSize[f];
            choose_[f] = layout.choose[f].data();
            kindCells_[f] = static_cast<int>(layout.cellOfDigit[layout.kindOf[f]].size());
        }
        for (int f = 1; f < layout.fields; ++f) {
            const int kind = layout.kindOf[f];
            addend_[f] = static_cast<std::uint8_t>(
                IsSmallKind(kind) ? BoxKeyOfKind(kind) : BoxKeyOfKind(kind) * kBoxKeys);
        }
        SetUpWeights(region.Size());
    }

    Key Start() const {
        Cells cells{};
        std::copy(layout_.start.begin(), layout_.start.end(), cells.begin());
        return Encode(cells);
    }

    // `content` has a zero byte per cell of the region and is left so. The
    // move straight back, of the kind that led here (the tag `arrival`),
    // makes exactly the two squares of that move again: it leads to the
    // position this one came from, which is stored already, so it is left out.
    // `prepare` sees the position's cells with its content placed before any
    // child; `visit` sees each child with the child's cells (the position's
    // own for a step) while the position's content is still placed.
    template <typename Visit>
    void Expand(Key key, int arrival, std::uint8_t* content, Visit&& visit) const {
        Expand(
            key, arrival, content, [](const Cells&, const std::uint8_t*) {},
            [&](const Child& child, const Cells&, const std::uint8_t*) { visit(child); });
    }
    template <typename Prepare, typename Visit>
    void Expand(Key key, int arrival, std::uint8_t* content, Prepare&& prepare,
                Visit&& visit) const {
        Cells cells;
        DecodePlaced(key, cells, content);
        prepare(static_cast<const Cells&>(cells), static_cast<const std::uint8_t*>(content));
        Children(key, arrival, cells, content, visit);
        Clear(cells, content);
    }

    // The boxes of the position a caller expanding many in a row expanded
    // last, left placed in its content: the next position, where it differs
    // by the player alone, needs no decoding, and the preparation made for
    // the boxes still holds.
    struct Kept {
        Cells cells;
        Key boxes = 0;  // the key above the player's digit
        bool placed = false;
    };
    // As Expand, but `prepare` is called only where the boxes differ from
    // those kept, and the content stays placed until Release.
    template <typename Prepare, typename Visit>
    void ExpandInTurn(Key key, int arrival, std::uint8_t* content, Kept& kept, Prepare&& prepare,
                      Visit&& visit) const {
        const Key boxes = Quotient(key, 0);
        if (!kept.placed || boxes != kept.boxes) {
            if (kept.placed) Clear(kept.cells, content);
            DecodePlaced(key, kept.cells, content);
            kept.boxes = boxes;
            kept.placed = true;
            prepare(static_cast<const Cells&>(kept.cells),
                    static_cast<const std::uint8_t*>(content));
        } else {
            kept.cells[0] = static_cast<std::uint16_t>(key - boxes * radix_[0]);
        }
        Children(key, arrival, kept.cells, content, visit);
    }
    // The content is left with a zero byte per cell again.
    void Release(Kept& kept, std::uint8_t* content) const {
        if (kept.placed) Clear(kept.cells, content);
        kept.placed = false;
    }

    // Calls inspect(cells, content) with the position decoded and placed.
    template <typename Visit>
    void Inspect(Key key, std::uint8_t* content, Visit&& inspect) const {
        Cells cells;
        Decode(key, cells);
        Place(cells, content);
        inspect(static_cast<const Cells&>(cells), static_cast<const std::uint8_t*>(content));
        Clear(cells, content);
    }

    // The position before the move of the tag, which led to this one.
    Key Undo(Key key, int tag, std::uint8_t* content) const {
        Cells cells;
        Decode(key, cells);
        const int q = cells[0];
        const Move move = MoveAtIndex(tag);
        const int p = region_.next[q][Opposite(move.direction)];
        Place(cells, content);
        const int there = content[q];
        Clear(cells, content);
        cells[0] = static_cast<std::uint16_t>(p);
        if (move.kind == MoveKind::SmallBoxMove) {
            MoveBox(cells, kFirstSmallKind + SmallKeyOf(there) - 1, q, p);
        } else if (move.kind == MoveKind::LargeBoxMove) {
            MoveBox(cells, LargeKeyOf(there) - 1, q, p);
            if (SmallKeyOf(there) != 0) {
                MoveBox(cells, kFirstSmallKind + SmallKeyOf(there) - 1, q, p);
            }
        }
        return Encode(cells);
    }

  private:
    // The children of the position of `key`, decoded into `cells` and
    // placed in `content`.
    template <typename Visit>
    void Children(Key key, int arrival, const Cells& cells, const std::uint8_t* content,
                  Visit& visit) const {
        const int back = arrival == kStartTag ? -1 : MoveIndex(Reversed(MoveAtIndex(arrival)));
        // Counted only once a marked small box moves: most positions have
        // the player out of any box.
        int unplaced = -1;
        const auto countUnplaced = [&] {
            if (unplaced >= 0) return;
            unplaced = layout_.staticStrays;
            for (int f = layout_.first[kFirstMarkedSmallKind]; f < layout_.fields; ++f) {
                unplaced += IsMarkedBoxKey(LargeKeyOf(content[cells[f]])) ? 0 : 1;
            }
        };
        const int p = cells[0];
        Cells moved;
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[p][d];
            if (q == kNoCell) continue;
            const int from = content[p];
            const int to = content[q];
            Child child{};
            child.from = static_cast<std::uint16_t>(p);
            child.to = static_cast<std::uint16_t>(q);
            const Cells* childCells = &cells;
            switch (moves_[d][from][to]) {
                case Carries::Refused:
                    continue;
                case Carries::Nothing:
                    child.key = key - static_cast<Key>(p) + static_cast<Key>(q);
                    child.tag = static_cast<std::uint8_t>(d);
                    break;
                case Carries::SmallBox: {
                    child.tag = static_cast<std::uint8_t>(DirectionCount + d);
                    if (child.tag == back) continue;
                    const int kind = KindOfBoxKey(SmallKeyOf(from), true);
                    if (IsMarkedSmallKind(kind)) {
                        countUnplaced();
                        const int left = IsMarkedBoxKey(LargeKeyOf(from)) ? 0 : 1;
                        const int entered = IsMarkedBoxKey(LargeKeyOf(to)) ? 0 : 1;
                        child.goal = unplaced - left + entered == 0;
                        if (entered && (LargeKeyOf(to) == 0 ? dead_.carriedThere
                                                            : dead_.inLargeBox)[kind][q]) {
                            continue;
                        }
                    }
                    CopyFields(cells, moved);
                    childCells = &moved;
                    moved[0] = static_cast<std::uint16_t>(q);
                    const Fields changed = MoveBox(moved, kind, p, q);
                    child.key = Moved(key, cells, moved, changed) - static_cast<Key>(p) +
                                static_cast<Key>(q);
                    child.boxMove = true;
                    break;
                }
                case Carries::LargeBox: {
                    child.tag = static_cast<std::uint8_t>(2 * DirectionCount + d);
                    if (child.tag == back) continue;
                    const int small =
                        SmallKeyOf(from) != 0 ? KindOfBoxKey(SmallKeyOf(from), true) : -1;
                    if (small >= 0 && IsMarkedSmallKind(small) &&
                        !IsMarkedBoxKey(LargeKeyOf(from)) && dead_.inLargeBox[small][q]) {
                        continue;
                    }
                    CopyFields(cells, moved);
                    childCells = &moved;
                    moved[0] = static_cast<std::uint16_t>(q);
                    const Fields large =
                        MoveBox(moved, KindOfBoxKey(LargeKeyOf(from), false), p, q);
                    child.key =
                        Moved(key, cells, moved, large) - static_cast<Key>(p) + static_cast<Key>(q);
                    if (small >= 0) {
                        const Fields inside = MoveBox(moved, small, p, q);
                        child.key = Moved(child.key, cells, moved, inside);
                    }
                    child.boxMove = true;
                    break;
                }
            }
            if (child.tag != back) visit(child, *childCells, content);
        }
    }

    // Only the fields the layout has: most are unused.
    void CopyFields(const Cells& from, Cells& to) const {
        std::copy_n(from.begin(), fields_, to.begin());
    }

    // The first and last field a box move changed the cell of.
    using Fields = std::pair<int, int>;

    // The box of the kind moved from one cell to another, the cells of the
    // kind's boxes kept in order.
    Fields MoveBox(Cells& cells, int kind, int from, int to) const {
        const int first = layout_.first[kind];
        const int last = layout_.first[kind + 1] - 1;
        int i = first;
        while (cells[i] != from) ++i;
        const int was = i;
        cells[i] = static_cast<std::uint16_t>(to);
        while (i > first && cells[i - 1] > cells[i]) {
            std::swap(cells[i - 1], cells[i]);
            --i;
        }
        while (i < last && cells[i + 1] < cells[i]) {
            std::swap(cells[i + 1], cells[i]);
            ++i;
        }
        return {std::min(was, i), std::max(was, i)};
    }

    // The key of `after`, which differs from `before`, whose key is `key`,
    // in the cells of the fields `changed` alone: a box move, ranked or
    // not, costs a look-up per field it changed.
    Key Moved(Key key, const Cells& before, const Cells& after, Fields changed) const {
        for (int f = changed.first; f <= changed.second; ++f) {
            key += weightOf_[f][after[f]] - weightOf_[f][before[f]];
        }
        return key;
    }

    Key Encode(const Cells& cells) const {
        Key key = cells[0];
        for (int f = 1; f < fields_; ++f) key += weightOf_[f][cells[f]];
        return key;
    }

    // A key is the sum of what each field's box adds for the cell it stands
    // on: its digit times the product of the radices below, or where the
    // kind's boxes are ranked as a set, d_1 < ... < d_k the digits of their
    // cells, C(d_i, i) times that of the set's first field. The rank is a
    // sum of one term per box, so a table per field gives it too.
    void SetUpWeights(int cells) {
        weights_.assign(static_cast<std::size_t>(fields_) * static_cast<std::size_t>(cells), 0);
        for (int f = 1; f < fields_; ++f) {
            int first = f;
            while (layout_.setSize[first] == 0) --first;
            const int size = layout_.setSize[first];
            const auto& digits = layout_.digitOfCell[layout_.kindOf[f]];
            const auto n = static_cast<std::size_t>(kindCells_[f]);
            Key* weight = weights_.data() + static_cast<std::size_t>(f) * cells;
            for (int cell = 0; cell < cells; ++cell) {
                const std::int32_t d = digits[static_cast<std::size_t>(cell)];
                if (d < 0) continue;
                const Key digit =
                    size > 1 ? static_cast<Key>(layout_.choose[first][(f - first + 1) * n +
                                                                      static_cast<std::size_t>(d)])
                             : static_cast<Key>(d);
                weight[cell] = digit * place_[first];
            }
            weightOf_[f] = weight;
        }
    }

    void Decode(Key key, Cells& cells) const {
        if (ranked_) return DecodeRanked(key, cells);
        Key rest = Quotient(key, 0);
        cells[0] = static_cast<std::uint16_t>(key - rest * radix_[0]);
        for (int f = 1; f < fields_; ++f) {
            key = rest;
            rest = Quotient(key, f);
            cells[f] = cellOf_[f][static_cast<std::size_t>(key - rest * radix_[f])];
        }
    }

    // Decode, with each box placed in `content` as its cell is found.
    void DecodePlaced(Key key, Cells& cells, std::uint8_t* __restrict content) const {
        if (ranked_) {
            DecodeRanked(key, cells);
            Place(cells, content);
            return;
        }
        Key rest = Quotient(key, 0);
        cells[0] = static_cast<std::uint16_t>(key - rest * radix_[0]);
        for (int f = 1; f < fields_; ++f) {
            key = rest;
            rest = Quotient(key, f);
            const std::uint16_t cell = cellOf_[f][static_cast<std::size_t>(key - rest * radix_[f])];
            cells[f] = cell;
            content[cell] = static_cast<std::uint8_t>(content[cell] + addend_[f]);
        }
    }

    void DecodeRanked(Key key, Cells& cells) const {
        Key rest = Quotient(key, 0);
        cells[0] = static_cast<std::uint16_t>(key - rest * radix_[0]);
        for (int f = 1; f < fields_; ++f) {
            const int size = setSize_[f];
            if (size == 0) continue;
            key = rest;
            rest = Quotient(key, f);
            auto digit = static_cast<std::uint64_t>(key - rest * radix_[f]);
            if (size == 1) {
                cells[f] = cellOf_[f][digit];
                continue;
            }
            const int n = kindCells_[f];
            if (size == 2) {
                const int d = LastPair(choose_[f] + static_cast<std::size_t>(2 * n), n, digit);
                cells[f + 1] = cellOf_[f][d];
                cells[f] = cellOf_[f][digit - choose_[f][static_cast<std::size_t>(2 * n + d)]];
                continue;
            }
            // The largest d with C(d, i) within what is left, from the last box down,
            // each below the one found before it.
            int above = n;
            for (int i = size; i > 1; --i) {
                const std::uint64_t* column = choose_[f] + static_cast<std::size_t>(i * n);
                const int d = LastWithin(column, i - 1, above, digit);
                digit -= column[d];
                cells[f + i - 1] = cellOf_[f][d];
                above = d;
            }
            cells[f] = cellOf_[f][digit];  // C(d, 1) = d
        }
    }

    // The last d in [1, n) with C(d, 2) = d (d - 1) / 2 <= value, from the
    // root of 2 value + 1/4, which a double gives to within one for the
    // values of ranked sets (below 2^32), then made exact on the column.
    static int LastPair(const std::uint64_t* column, int n, std::uint64_t value) {
        int d = static_cast<int>(0.5 + std::sqrt(2.0 * static_cast<double>(value) + 0.25));
        d = std::clamp(d, 1, n - 1);
        if (column[d] > value) --d;
        if (d + 1 < n && column[d + 1] <= value) ++d;
        return d;
    }

    // The last d in [low, high) with column[d] <= value, where column[low]
    // is 0 and the column rises: halving without a branch, as the digits
    // of the keys met follow no pattern a branch would learn.
    static int LastWithin(const std::uint64_t* column, int low, int high, std::uint64_t value) {
        const std::uint64_t* base = column + low;
        for (int length = high - low; length > 1;) {
            const int half = length / 2;
            base = base[half] <= value ? base + half : base;
            length -= half;
        }
        return static_cast<int>(base - column);
    }

    Key Quotient(Key key, int f) const {
        if constexpr (sizeof(Key) == sizeof(std::uint64_t)) {
            // One-word keys are below 2^64 / 13.
            return divide_[f].DivideSmall(key);
        } else {
            return divide_[f].DivideWide(key);
        }
    }

    void Place(const Cells& cells, std::uint8_t* content) const {
        for (int f = 1; f < fields_; ++f) content[cells[f]] += addend_[f];
    }
    // A small region is cleared whole: a few wide stores cost less than a
    // store per box found at its cell. They are written out, the last
    // overlapping the one before, where a memset of a size known only here
    // became a string store, slow to start for so few bytes.
    void Clear(const Cells& cells, std::uint8_t* content) const {
        const auto size = static_cast<std::size_t>(region_.Size());
        if (size > kClearedWhole) {
            for (int f = 1; f < fields_; ++f) content[cells[f]] = 0;
        } else if (size < kWide) {
            std::memset(content, 0, size);
        } else {
            for (std::size_t at = 0; at + kWide < size; at += kWide) {
                std::memset(content + at, 0, kWide);
            }
            std::memset(content + size - kWide, 0, kWide);
        }
    }
    static constexpr std::size_t kWide = 16;
    static constexpr std::size_t kClearedWhole = 256;

    const Region& region_;
    const Layout& layout_;
    const DeadBoxes& dead_;
    const MoveTable& moves_;
    std::array<std::uint8_t, kMaxFields> addend_{};
    std::array<FastDivide, kMaxFields> divide_{};
    std::array<std::uint64_t, kMaxFields> radix_{};
    std::array<Key, kMaxFields> place_{};  // the product of the radices below each field
    std::array<const std::int32_t*, kMaxFields> digitOf_{};  // of each box field's kind
    std::array<const std::uint16_t*, kMaxFields> cellOf_{};
    int fields_ = 0;
    bool ranked_ = false;
    std::array<std::uint8_t, kMaxFields> setSize_{};  // as Layout::setSize
    std::array<const std::uint64_t*, kMaxFields> choose_{};
    std::array<int, kMaxFields> kindCells_{};
    std::vector<Key> weights_;                       // a row of cells per field
    std::array<const Key*, kMaxFields> weightOf_{};  // each box field's row
};

}  // namespace kelvarin::solver
