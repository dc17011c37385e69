#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/content_types.h"
#include "solver/bound_parts.h"
#include "solver/key_format.h"
#include "solver/large_visits.h"
#include "solver/layout.h"
#include "solver/meeting_costs.h"
#include "solver/move_table.h"
#include "solver/position_cells.h"
#include "solver/region.h"

namespace kelvarin::solver {

// Lower bounds on what is left to do from a position: the moves, and the
// box moves, that any solution from there still needs. kNoSolution when
// the bounds prove that none exists.
struct Bound {
    std::uint16_t moves = 0;
    std::uint16_t boxMoves = 0;
};
inline constexpr std::uint16_t kNoSolution = 0xffff;
constexpr bool Hopeless(Bound bound) { return bound.moves == kNoSolution; }

// The bounds, and why they never exceed the truth. Call a marked small box
// that is not inside a marked large box unplaced, and U the set of them.
//
// Facts of the moves: every move takes the player one square to a
// neighbouring square of the region. A small box moves only with the
// player inside it (on its own, or inside a large box the player carries
// while in it), so before an unplaced box first moves the player stands on
// its square. An unplaced box must move at least once, since only a move
// changes what a square holds. A move carries at most one small box (a
// large box holds one thing), so the moves that carry distinct small boxes
// are distinct, and each of them is a box move. A small box enters a marked
// large box only by a small-box move of its own from the square in front of
// the large box's opening, in the direction away from it, which needs the
// small box not to open that way.
//
// h_tour: the player's walk must reach the square of every box of U, so it
// is at least the shortest walk in the region (ignoring every box) from the
// player through all of them, and after the last of them is reached that
// box still moves at least once: moves >= tour + 1.
//
// h_match: every marked small box s of the region ends inside a marked
// large box L of its own, standing somewhere L can ever be carried to (the
// layout's cells for L's kind, found ignoring every other box). If s is
// not in L already, its last move into L starts from the square in front
// of L's opening, and every move of s goes one square in a direction s can
// ever be carried in. So s is carried at least c(s, L) = 1 + the fewest
// such steps from s to any square in front of L's opening where L can
// stand, entered in a direction s may be carried in; c is 0 where s stands
// placed in a large box of L's open side (the large boxes are taken by
// open side, and it may stay). The moves carrying distinct boxes are
// distinct: box moves, and so moves, are at least the cheapest one-to-one
// assignment of the marked small boxes to the marked large boxes under c.
// No assignment at all proves no solution.
//
// One across: a small box stands without the player only in a large box
// of its own open side (no square holds one otherwise), so in any position
// at most one marked small box stands in a marked large box of another
// side, the one the player is in; a solved position too. So the box moves
// are at least the cheapest assignment that takes at most one box to a
// large box of another side, and none proves no solution. As c depends on
// the large box's side alone, that is every box at its own side or one
// box across, whichever is cheapest of those that leave no side with more
// boxes than large boxes. Which pairs are across does not depend on
// the position, so an assignment of a child is one of its parent's too,
// and the consistency below holds for this assignment as for any.
//
// h_entries: the player gets into a small box only by a step through its
// opening, and a box must be moved, with him inside, before it is placed;
// so each unplaced box he is not in costs a step of its own, besides the
// box moves: moves >= h_match + the unplaced boxes the player is not in.
// h_meet (MeetingCosts) counts where the marked large boxes stand; both it
// and h_match bound the box moves, so the larger of the two, h_box, does.
// The moves bound is max(h_tour, h_box + h_entries, h_visit), h_visit
// (LargeVisits) adding the marked large boxes still to be entered to the
// walk of h_tour; the box moves bound is h_box.
//
// All are consistent (one move lowers each by at most its own cost, 1
// for moves and 0 or 1 for box moves; h_meet's proof is with it), so with them a position is first
// expanded at its cheapest cost. A step moves the player one square, which
// changes the tour by at most 1, the matching not at all, and the boxes
// the player is not in by at most 1 (he enters or leaves one). A box move
// also carries at most one small box one square along a direction it can
// be carried in, and a cost c from the square it left is at most 1 + the
// cost from the square it reached, whatever large box it is assigned:
// placing it from the square in front of a large box costs 1 there and 0
// after; taking it out costs 0 before and at least 1 after. The tour
// loses at most 1 too: the player stands in the box he carries, and the
// walk through the rest from there changes by at most 1, or drops the
// last 1 once no box is left unplaced; and he stays in the box he carries,
// so h_entries does not change.
class RemainingBounds {
  public:
    // The most unplaced boxes the tour is taken over exactly; above it, the
    // farthest box alone + 1, which is also a lower bound.
    static constexpr int kExactTour = 6;
    static constexpr int kMaxBoxes = 32;

    // h_visit is found in rooms of keys of at least `visitKeyBits` bits.
    RemainingBounds(const Region& region, const Layout& layout,
                    double visitKeyBits = LargeVisits::kFewestKeyBits);

    // The cells of the marked boxes, large then small, packed into one
    // number: all that Prepare reads of a position. kNoPlacing where they
    // do not fit, which no placing that fits can equal.
    using Placing = Uint128;
    static constexpr Placing kNoPlacing = ~Placing{0};

    // What a position's children share: its unplaced boxes' walk costs.
    // The boxes' entries are read only below `boxes`, and are left
    // unset beyond it: a move's bounds set up one of these.
    struct Parent {
        Placing placing = kNoPlacing;  // of the position prepared, where a memo was given
        int boxes = 0;
        // Of each unplaced box: its row of walk_, which Walked reads by the
        // player's cell, and the walk on from the box, + 1. A region has
        // fewer than 2500 cells, so a walk through six boxes fits 16 bits.
        std::array<std::uint16_t, kMaxBoxes> row;
        std::array<std::uint16_t, kMaxBoxes> tail;
        // That row itself, which each step reads at the player's cell.
        std::array<const std::uint16_t*, kMaxBoxes> walks;
        Bound match;              // h_box
        std::uint16_t sides = 0;  // h_match, which moves of marked large boxes keep
        bool hopeless = false;
        LargeVisits::Walks visits;  // h_visit's walks
    };

    // The walk costs and matching last found for a few sets of boxes, by
    // worker: positions that differ by the player alone, or that meet the
    // same boxes again, share them.
    class Memo {
      public:
        static constexpr int kBoxes = 8;
        // A set of boxes, field by field: the cell and the large box it
        // stands in (each field's kind, and so its open side, is fixed).
        // Zero beyond the boxes, and never zero within: no set of boxes
        // yet where the first is zero.
        using Signature = std::array<std::uint16_t, kBoxes>;

        // The memory the memo holds.
        std::size_t Bytes() const {
            return slots_.capacity() * sizeof(Slot) + known_.capacity() * sizeof(Known) +
                   visits_.Bytes();
        }
        // The memo starts small and grows as it is written, up to about
        // this many bytes: a small search keeps a small memo.
        void Allow(std::size_t bytes) { allowed_ = bytes; }

      private:
        friend class RemainingBounds;
        static constexpr std::size_t kFirstSlots = 64;
        static constexpr std::size_t kSlots = std::size_t{1} << 12;  // at most
        struct Slot {
            Signature signature{};
            std::array<std::uint16_t, kExactTour> tail{};
            Bound match;
        };
        std::vector<Slot> slots_;  // taken at the first use
        // All that a parent holds, by the placing of the marked boxes,
        // for up to kExactTour unplaced ones; one line each.
        // Packed to 48 bytes: the memo holds as many more lines for its bytes.
        struct Known {
            Placing placing = kNoPlacing;
            std::array<std::uint16_t, kExactTour> tail{};
            std::array<std::uint16_t, kExactTour> row{};
            Bound match;
            std::uint16_t sides = 0;
            std::uint8_t boxes = 0;
            bool hopeless = false;
        };
        std::vector<Known> known_;  // taken at the first use
        std::size_t Room() const { return allowed_ > Bytes() ? allowed_ - Bytes() : 0; }
        std::size_t allowed_ = ~std::size_t{0};
        // Entries written since each part of the memo last grew.
        std::size_t slotWrites_ = 0;
        std::size_t knownWrites_ = 0;
        LargeVisits::Cache visits_;
    };

    // `content` holds the position as PositionMoves places it. With a
    // memo, a parent last prepared for the same marked boxes is kept as
    // it is: nothing it holds depends on the player or the other boxes.
    // Inline as far as that: positions of the same marked boxes in a row
    // are common.
    void Prepare(const Cells& cells, const std::uint8_t* content, Parent& parent,
                 Memo* memo = nullptr) const {
        const Placing placing = memo != nullptr ? PlacingOf(cells) : kNoPlacing;
        if (placing != kNoPlacing && parent.placing == placing) return;
        PrepareAnew(cells, content, placing, parent, memo);
    }
    // A step to `player` keeps the boxes: only the walk to them changes.
    // Inline, as the box move that moves no marked box below: they are
    // most children, and cost little more than the call.
    [[gnu::always_inline]] Bound AfterStep(const Parent& parent, int player) const {
        if (parent.hopeless) return {kNoSolution, kNoSolution};
        return Visited(Walked(parent, player, parent.match), parent.visits, player);
    }
    // A box move from cell p to cell q (of tag `tag`), with the child's
    // cells; content is still the parent's, whose bounds `parent` holds.
    // A move that carries no marked small box and no marked large box
    // leaves every marked box where it stood, in the large box it stood in
    // (a large box is carried onto the floor only, so it leaves no marked
    // small box behind and takes none up): all but the walk to the boxes
    // is the parent's, h_visit's walks too.
    [[gnu::always_inline]] Bound AfterBoxMove(const Parent& parent, const Cells& cells,
                                              const std::uint8_t* content, int tag, int p, int q,
                                              Memo* memo = nullptr) const {
        const bool large = tag >= 2 * DirectionCount;
        if (IsMarkedBoxKey(SmallKeyOf(content[p])) ||
            (large && IsMarkedBoxKey(LargeKeyOf(content[p])))) {
            return AfterMarkedMove(parent, cells, content, tag, p, q, memo);
        }
        return AfterStep(parent, q);
    }
    Bound Of(const Cells& cells, const std::uint8_t* content) const;
    // The memory of the tables the bounds read, memos apart.
    std::size_t Bytes() const;

  private:
    // The marked small boxes, the unplaced ones first; as in Parent, the
    // boxes' entries are set and read below `count` only.
    struct Marked {
        int count = 0;
        int unplaced = 0;
        std::array<std::uint16_t, kMaxBoxes> cell;
        std::array<std::uint8_t, kMaxBoxes> side;
        std::array<std::int8_t, kMaxBoxes> placedIn;  // the large box's open side, or -1
        Memo::Signature signature{};                  // of the first Memo::kBoxes fields
    };
    // sideOfLarge(cell): the open side of the marked large box on the cell
    // where the small box of that cell stands, or -1.
    template <typename SideAt>
    bool Gather(const Cells& cells, const SideAt& sideAt, Marked& boxes) const;
    void Tails(const Marked& boxes, Parent& parent) const;
    // The unplaced boxes' rows of walk_, into the parent.
    void Rows(const Marked& boxes, Parent& parent) const;
    // Tails and the matching, through the memo where there is one.
    void Evaluate(const Marked& boxes, Parent& parent, Memo* memo) const;
    std::uint32_t Match(const Marked& boxes) const;
    // Which sides are crowded, which boxes may go across, and sideCosts_.
    void SetUpSides(const Layout& layout);
    std::size_t SideCostsAt(int side, int placedIn, int cell) const {
        return static_cast<std::size_t>((sideRows_[side] + placedIn + 1)) * cells_ +
               static_cast<std::size_t>(cell);
    }
    std::uint16_t WalkOnRow(int row, int cell) const { return RowOfWalks(row)[cell]; }
    Bound Combine(std::uint32_t tour, std::uint32_t match) const;
    [[gnu::always_inline]] Placing PlacingOf(const Cells& cells) const {
        if (firstLarge_ < 0) return PackedPlacing(cells);
        // A cell is below 2500: no placing read so has a field of all ones.
        std::uint64_t large = 0;
        std::uint64_t small = 0;
        std::memcpy(&large, cells.data() + firstLarge_, sizeof(large));
        std::memcpy(&small, cells.data() + firstMarkedSmall_, sizeof(small));
        return static_cast<Placing>(small & smallMask_) << 64 | (large & largeMask_);
    }
    // PlacingOf where the cells are not read whole: packed cell by cell.
    Placing PackedPlacing(const Cells& cells) const;
    // Prepare for a placing other than the parent's.
    void PrepareAnew(const Cells& cells, const std::uint8_t* content, Placing placing,
                     Parent& parent, Memo* memo) const;
    // The parent of the cells found afresh but for the memo of walks and
    // matchings; sideAt as for Gather.
    template <typename SideAt>
    void Find(const Cells& cells, const SideAt& sideAt, Memo* memo, Parent& parent) const;
    // The parent kept for the placing, filled in; false where none is.
    bool Recall(Placing placing, Memo& memo, Parent& parent) const;
    const Memo::Known* KnownOf(Placing placing, const Memo& memo) const;
    void Remember(const Parent& parent, Memo& memo) const;
    // h_box from h_match and the cells of the position.
    Bound Met(const Cells& cells, std::uint32_t sides) const;
    // h_tour and h_entries with the player on `player`, from the unplaced
    // boxes' rows of walk_ and walks on, and the rest from h_box.
    [[gnu::always_inline]] Bound Walked(const std::uint16_t* row, const std::uint16_t* tail,
                                        int boxes, int player, Bound match) const {
        return WalkedBy([&](int j) { return WalkOnRow(row[j], player); }, tail, boxes, match);
    }
    [[gnu::always_inline]] Bound Walked(const Parent& parent, int player, Bound match) const {
        return WalkedBy([&](int j) { return parent.walks[j][player]; }, parent.tail.data(),
                        parent.boxes, match);
    }
    // Walked with walkAt(j), the player's walk to box j.
    template <typename WalkAt>
    [[gnu::always_inline]] static Bound WalkedBy(const WalkAt& walkAt, const std::uint16_t* tail,
                                                 int boxes, Bound match);
    const std::uint16_t* RowOfWalks(int row) const {
        return walk_.data() + static_cast<std::size_t>(row) * cells_;
    }
    // AfterBoxMove where a marked box moved.
    Bound AfterMarkedMove(const Parent& parent, const Cells& cells, const std::uint8_t* content,
                          int tag, int p, int q, Memo* memo) const;
    // AfterMarkedMove but for h_visit.
    Bound Moved(const Parent& parent, const Cells& cells, const std::uint8_t* content, int tag,
                int p, int q, Memo* memo) const;
    // The bound raised to h_visit, from the walks of the position.
    [[gnu::always_inline]] Bound Visited(Bound bound, const LargeVisits::Walks& walks,
                                         int player) const {
        return visits_.Active() && !Hopeless(bound) ? Visit(bound, walks, player) : bound;
    }
    Bound Visit(Bound bound, const LargeVisits::Walks& walks, int player) const;

    const Layout& layout_;
    std::size_t cells_ = 0;
    int firstMarkedSmall_ = 0;
    bool hopeless_ = false;            // a marked small box outside the region
    std::vector<std::int32_t> rowOf_;  // of each cell a marked small box can stand on
    std::vector<std::uint16_t> walk_;  // the player's distances from those cells
    std::array<int, 4> targets_{};     // marked large boxes of each open side
    std::vector<int> placed_;          // the fields of the marked boxes, large then small
    int cellBits_ = 0;                 // of a cell in a placing; 0 where they do not fit
    std::size_t lowFields_ = 0;        // the fields of placed_ in the placing's low word
    // Where the marked boxes' cells are read whole: the first marked large
    // box's field, or -1; and the bits of each word that hold them.
    static constexpr std::size_t kCellsPerWord = 4;
    int firstLarge_ = -1;
    std::uint64_t largeMask_ = 0;
    std::uint64_t smallMask_ = 0;
    // c(s, L) - 1 by the small box's open side, the large box's, and cell.
    std::array<std::array<std::vector<std::uint16_t>, 4>, 4> carry_;
    // Of a box by its open side, that of the large box it stands in (or
    // -1) and its cell, at SideCostsAt: c at its own side, and the least c
    // at a side it may be taken across to (one with more large boxes than
    // boxes); kNoSolution for none.
    struct SideCosts {
        std::uint16_t own = kNoSolution;
        std::uint16_t across = kNoSolution;
    };
    std::vector<SideCosts> sideCosts_;
    std::array<int, 4> sideRows_{};   // the first row of each side the marked boxes have
    int crowded_ = 0;                 // the sides with more boxes than large boxes, as bits
    std::array<bool, 4> mayCross_{};  // whether a box of the side may be the one across
    MeetingCosts meetings_;
    LargeVisits visits_;
};

template <typename WalkAt>
[[gnu::always_inline]] inline Bound RemainingBounds::WalkedBy(const WalkAt& walkAt,
                                                              const std::uint16_t* tail, int boxes,
                                                              Bound match) {
    if (Hopeless(match)) return match;
    std::uint32_t tour = 0;
    // The unplaced boxes the player is not in, each entered by a step; he
    // is in a box where his walk to it is 0.
    auto entries = static_cast<std::uint32_t>(boxes);
    if (boxes > kExactTour) {
        for (int j = 0; j < boxes; ++j) {
            const std::uint32_t walk = walkAt(j);
            tour = std::max<std::uint32_t>(tour, walk + 1u);
            entries -= walk == 0 ? 1 : 0;
        }
    } else if (boxes > 0) {
        tour = kFar;
        for (int j = 0; j < boxes; ++j) {
            const std::uint32_t walk = walkAt(j);
            tour = std::min<std::uint32_t>(tour, walk + tail[j]);
            entries -= walk == 0 ? 1 : 0;
        }
    }
    const std::uint32_t moves = std::max<std::uint32_t>(tour, match.boxMoves + entries);
    return {static_cast<std::uint16_t>(std::min<std::uint32_t>(moves, kNoSolution - 1)),
            match.boxMoves};
}

}  // namespace kelvarin::solver
