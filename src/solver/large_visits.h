#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/layout.h"
#include "solver/position_cells.h"
#include "solver/region.h"

namespace kelvarin::solver {

// h_visit, a lower bound on the moves left that adds to the walk of h_tour
// (bounds.h) a marked large box that still waits for its small box.
//
// Where there are as many marked small boxes as marked large ones, every
// marked large box ends holding one of them (each holds at most one). Call
// a marked large box empty while no marked small box stands in it. An
// empty one L is entered by a marked small box later, by a move from the
// square in front of L's opening where L then stands, with the player
// inside that small box. If L never moves before, that square is the one
// in front of its opening now; if it does, the player first stands on L's
// square now, since a large box moves only with him inside. So the player
// must stand on L's square or on the square in front of its opening, the
// two of L's visit. He must also stand on the square of every unplaced
// marked small box, as h_tour says (at no cost on the one he is in). Every
// move takes him one square, and the last move of a solution comes after
// all of these: for each empty L, moves >= the shortest walk (boxes
// ignored) from the player through the unplaced boxes and one square of
// L's visit, + 1. h_visit is the largest of these over the empty marked
// large boxes, and 0 where there is none.
//
// Consistent: each walk is taken over fixed squares, each visit with a
// choice of two, so the order and the squares of one walk make a walk of
// any position that needs the same visits, and a move changes the visits
// only where the player stands on what it gains or loses. A move takes
// the player one square, which changes a walk by at most 1; the box he is
// in, if any, stands on his square before and after. A step enters or
// leaves at most one small box: entering one, he stands on its square,
// which the parent's walk may visit first at the cost of that step;
// leaving one, the parent's walk is the child's without that square, no
// longer (each leg between fixed squares). If a box move carries a marked
// small box into an empty L, from the square in front of L's opening
// where L stands, the parent's walk for L visits that square first, at no
// cost, and then is the walk of h_tour of the child, which needs no visit
// of L: it is at most 1 + the child's h_tour, and the other walks at most
// 1 + the child's. If it carries a marked small box out of a marked large
// box, the child has one more visit than the parent, whose walks are the
// child's without it. If it carries an empty marked large box L, the
// player stands on L's square, which the parent's walk for L visits
// first: that walk is at most 1 + the child's. Any other box move moves
// no marked box but the one the player is in. So h_visit, with h_tour
// beside it, drops by at most 1 a move.
class LargeVisits {
  public:
    // The most unplaced marked small boxes and marked large boxes the walks
    // are taken over; beyond them h_visit is 0.
    static constexpr int kMostBoxes = 6;
    static constexpr int kMostLarge = 8;
    // The widest keys of rooms it is left out of, and the most cells: it
    // costs about a microsecond a position, which pays only where positions
    // are many and dear. Rooms of five pairs with keys of 68 to 70 bits ran
    // slower with it, though they expanded 28 to 47% fewer positions; one
    // of 80 bits expanded 38% fewer and ran faster.
    static constexpr double kFewestKeyBits = 76;
    static constexpr int kMostCells = 1024;

    LargeVisits(const Region& region, const Layout& layout, double fewestKeyBits = kFewestKeyBits);

    bool Active() const { return active_; }
    // The memory of the distances.
    std::size_t Bytes() const { return distance_.capacity() * sizeof(distance_[0]); }

    // What the cells of the marked boxes give, whatever the player's cell.
    struct Walks {
        static constexpr int kPoints = kMostBoxes + 2;
        std::array<std::uint16_t, 2 * kMostLarge> key{};  // the marked boxes' cells
        bool known = false;                               // key is set
        int boxes = 0;                                    // unplaced marked small boxes
        int empty = 0;                                    // empty marked large boxes
        // The first squares of the walks: the boxes', then each empty large
        // box's two; the second of those is its first where it has none.
        std::array<std::uint16_t, kMostBoxes> box{};
        std::array<std::array<std::uint16_t, 2>, kMostLarge> visit{};
        // tail[l][i]: the shortest walk on from first square i through the
        // rest of large box l's walk, + 1.
        std::array<std::array<std::uint16_t, kPoints>, kMostLarge> tail{};
    };

    // The walks last found for a few placings of the marked boxes, by
    // worker. It starts small and doubles once it has been written as many
    // times as it has slots, while the room given allows.
    class Cache {
      public:
        std::size_t Bytes() const { return slots_.capacity() * sizeof(Walks); }

      private:
        friend class LargeVisits;
        static constexpr std::size_t kFirstSlots = 4;
        static constexpr std::size_t kSlots = std::size_t{1} << 11;  // at most
        std::vector<Walks> slots_;  // taken at the first use the room allows
        std::size_t writes_ = 0;
        Walks alone_;  // the walks last found while there is no room
    };

    // With a cache, `room` is the memory it may still take.
    void Prepare(const Cells& cells, Walks& walks, Cache* cache, std::size_t room) const;
    // The walks of the cells as kept in the cache, until its next use.
    const Walks& Kept(const Cells& cells, Cache& cache, std::size_t room) const;
    // h_visit for the player on `player`.
    std::uint32_t Moves(const Walks& walks, int player) const;

  private:
    void Find(Walks& walks) const;
    using Key = std::array<std::uint16_t, 2 * kMostLarge>;
    Key KeyOf(const Cells& cells) const;
    Walks& SlotOf(const Key& key, Cache& cache, std::size_t room) const;
    std::uint32_t Distance(int from, int to) const {
        return distance_[static_cast<std::size_t>(from) * cells_ + static_cast<std::size_t>(to)];
    }

    bool active_ = false;
    std::size_t cells_ = 0;
    int firstLarge_ = 0;
    int firstSmall_ = 0;
    int fields_ = 0;
    std::vector<int> out_;  // by marked large field: the direction through its opening
    const Region& region_;
    std::vector<std::uint16_t> distance_;  // between any two cells, boxes ignored
};

}  // namespace kelvarin::solver
