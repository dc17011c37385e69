#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/layout.h"
#include "solver/position_cells.h"
#include "solver/region.h"

namespace kelvarin::solver {

// A lower bound on the box moves left that counts where the marked large
// boxes stand, not only where they could ever stand: a marked small box
// far from every marked large box costs the moves of both to meet.
//
// Own moves. Give each box move to one box: a small-box move to the small
// box it carries; a large-box move of a plain large box to the marked small
// box inside it, if any; a large-box move of a marked large box to that
// large box, whatever it holds. Each box move then belongs to at most one
// marked box, so the box moves are at least the sum, over the marked boxes,
// of their own moves. A marked small box s riding in a marked large box
// moves without a move of its own: those rides are free for s.
//
// A marked small box s that ends inside a marked large box L enters it a
// last time, from the square in front of L's opening while L stands on some
// cell x. Until then s's own moves are at least the fewest along any way
// the rules allow a box of its side to reach x so (rides in marked large
// boxes free, every other move one), and L's own moves at least the fewest
// that carry a large box of L's kind from its cell to x, ignoring every
// other box: together m(s, L) = the least over x of the two. m is 0 while s
// stands in L. Distinct pairs own distinct moves, so the box moves are at
// least the cheapest one-to-one assignment of the marked small boxes to the
// marked large boxes under m, and none proves no solution; and since a
// solved position has at most one marked small box in a large box of
// another side (the one the player is in, see bounds.h), the assignment
// takes at most one pair across.
//
// Consistent: a move changes the sum of any fixed assignment by at most 1,
// and which pairs are across does not depend on the position.
// A step moves no box. A small-box move or a plain large box's move changes
// only the carried marked small box's state by one edge of the ways above,
// of cost 1. A marked large box Y's move changes the cost of the one pair
// of Y by at most 1, and that of the marked small box it may carry by a
// ride, free (0 if the pair is Y's own, before and after).
class MeetingCosts {
  public:
    static constexpr std::uint32_t kNever = 0xffffffffu;
    // The most marked large boxes the assignment is taken over.
    static constexpr int kMaxLarge = 12;

    MeetingCosts(const Region& region, const Layout& layout);

    // False where the tables would be too large, or no assignment is
    // needed: Match is then always 0.
    bool Active() const { return active_; }

    // The cheapest assignment's cost for the cells of a position, or kNever.
    std::uint32_t Match(const Cells& cells) const;
    // The memory of the tables.
    std::size_t Bytes() const;

    // cost[i][j]: of marked small box i in marked large box j, or kNever.
    using Costs = std::array<std::array<std::uint32_t, kMaxLarge>, kMaxLarge>;
    using Sides = std::array<int, kMaxLarge>;
    // The cheapest one-to-one assignment of the n boxes to the m large
    // boxes (n <= m), of the open sides given, that takes at most one box
    // to a large box of another side; kNever where there is none.
    static std::uint32_t CheapestAssignment(const Costs& cost, const Sides& smallSide,
                                            const Sides& largeSide, int n, int m);
    // across[i]: the large boxes of another side than box i's, as bits.
    using Across = std::array<std::uint32_t, kMaxLarge>;

    // The most large boxes whose assignments are each tried.
    static constexpr int kTriedEach = 4;
    // The one-to-one maps of n boxes to m <= kTriedEach large boxes that
    // take at most one box across: the large box of each box.
    struct Maps {
        std::array<std::array<std::uint8_t, kTriedEach>, 24> to{};
        int count = 0;
    };

  private:
    // CheapestAssignment, with the large boxes across from each box given,
    // and for m <= kTriedEach the maps that take at most one across.
    static std::uint32_t CheapestAssignment(const Costs& cost, const Sides& smallSide,
                                            const Sides& largeSide, const Across& across,
                                            const Maps& maps, int n, int m);
    void Fill(const Region& region, int small, int large);
    // Match's assignment of more than kTriedEach large boxes.
    std::uint32_t Cheapest(const Costs& cost) const;
    // Match for N boxes and M large boxes, N <= M <= kTriedEach: the
    // loops over them unroll.
    template <int N, int M>
    std::uint32_t MatchFew(const Cells& cells) const;
    // rows[i][j]: the cost of box i in large box j for the cells, `never`
    // where that pair is never possible, for the first n boxes and m large
    // boxes. Inline, so that where they are known the loops unroll.
    template <typename Rows>
    [[gnu::always_inline]] inline void ReadCosts(const Cells& cells, int n, int m,
                                                 std::uint32_t never, Rows& rows) const;
    // MatchFew for the room's counts, where they are few; null otherwise.
    using FewMatch = std::uint32_t (MeetingCosts::*)(const Cells&) const;
    FewMatch few_ = nullptr;
    // By (boxes - 1) * kTriedEach + large boxes - 1, null for more boxes.
    template <std::size_t... Code>
    static constexpr std::array<FewMatch, sizeof...(Code)> FewMatches(
        std::index_sequence<Code...>) {
        return {(Code / kTriedEach <= Code % kTriedEach
                     ? &MeetingCosts::MatchFew<Code / kTriedEach + 1, Code % kTriedEach + 1>
                     : nullptr)...};
    }

    const Layout& layout_;
    std::size_t cells_ = 0;
    bool active_ = false;
    std::array<bool, 4> plainLarge_{};  // plain large boxes of each open side in the region
    // Where a marked small box stands: on the floor or in a plain large box
    // (mode 0), or in a marked large box of open side k (mode modeOf_[k]).
    int modes_ = 1;
    std::array<int, 4> modeOf_{-1, -1, -1, -1};
    // The cells a marked large box of each open side can stand on.
    std::array<std::vector<std::uint8_t>, 4> stands_;
    // By small side * 4 + large side, from the table's offset in costs_:
    // the cost by large box's digit, mode and small box's cell; 255 for
    // never, others capped at 254.
    struct Table {
        std::size_t offset = 0;
        std::size_t digits = 0;  // of the large box's kind
    };
    std::array<Table, 16> table_;
    std::vector<std::uint8_t> costs_;
    // What Match reads of the layout, by marked small box i and marked
    // large box j, kept together.
    int smalls_ = 0;
    int larges_ = 0;
    int firstSmall_ = 0;
    int firstLarge_ = 0;
    Sides smallSide_{};
    Sides largeSide_{};
    std::array<int, kMaxLarge> largeMode_{};                   // of a small box in large box j
    std::array<const std::int32_t*, kMaxLarge> largeDigit_{};  // by cell
    Across across_{};                                          // of each box i
    Maps maps_;                                                // which depend on the sides alone
    std::array<std::array<std::size_t, kMaxLarge>, kMaxLarge> offset_{};  // of i and j's table
};

}  // namespace kelvarin::solver
