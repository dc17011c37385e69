#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/game_state.h"
#include "rating/configuration_table.h"
#include "rating/key_packing.h"
#include "solver/layout.h"
#include "solver/move_table.h"
#include "solver/region.h"
#include "solver/solver.h"

namespace kelvarin::rating {

// What a box move carried, as a player sees it.
enum BoxMoveFlag : std::uint8_t {
    CarriesPlainBox = 1,  // the box carried (the large one, when a large box moves) is plain
    EntersLargeBox = 2,   // a small box carried into a large box
    LeavesLargeBox = 4,   // a small box carried out of a large box
};

struct ExploreControl {
    solver::Limits limits;  // maxStates counts configurations
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(const solver::Progress&)> onProgress;  // a few times a second
    // For the distances to solved, which are the same on any number.
    int threads = 1;
};

// The box configurations a puzzle can reach: the positions that differ only
// by where the player stands within the area it can walk to are one
// configuration. A configuration is told by its boxes and the least cell of
// the player's area; its box moves are every carry from anywhere in that
// area. Walking moves no box and can always be walked back, so the area is
// the same from each of its squares. Only the configurations' keys and
// their distances to solved are kept: the moves are made again when they
// are looked at, forward for the measures and backward for the distances.
class Configurations {
  public:
    static constexpr std::uint32_t None = ConfigurationTable::None;
    static constexpr int Unsolvable = -1;

    explicit Configurations(const GameState& start);

    // Every configuration reachable from the start; Stop::None when all
    // were found, else the limit that came first.
    solver::Stop Explore(const ExploreControl& control);

    std::uint32_t Count() const { return table_.Count(); }
    // The configurations the box moves from this one lead to, and each
    // move's BoxMoveFlag bits. The moves are made again for each call:
    // the span holds until the next call for another configuration.
    std::span<const std::uint32_t> MovesFrom(std::uint32_t id) const;
    std::uint8_t FlagsOf(std::uint32_t id, std::size_t move) const;
    bool IsSolved(std::uint32_t id) const { return distance_[id] == 0; }
    // The fewest box moves to a solved configuration, or Unsolvable.
    int BoxMovesToSolved(std::uint32_t id) const {
        return distance_[id] == kUnknown ? Unsolvable : distance_[id];
    }
    bool Solvable(std::uint32_t id) const { return distance_[id] != kUnknown; }

    // The configuration of a position reached from the start, or None.
    std::uint32_t Find(const GameState& position);

    // The fewest moves (of any kind) from the start to a position of a
    // configuration from which the puzzle can no longer be solved, when
    // that is at most `moves`; -1 otherwise.
    int FirstDeadEnd(int moves);

    // The configurations of a fewest-box-moves solution, from the start's
    // (or `from`) to a solved one: each next is the first move that gets one
    // closer.
    std::vector<std::uint32_t> BoxOptimalPath(std::uint32_t from = 0) const;

    // Writes the configuration's boxes onto the board (the start's boxes
    // taken off first) and the player onto the least square of its area
    // that holds nothing; false when a box is nested in another or no such
    // square exists, as a puzzle file cannot start so.
    bool WriteStart(std::uint32_t id, GameState& game);

    const solver::Region& PlayerRegion() const { return region_; }
    std::uint64_t MemoryBytes() const;

  private:
    using Cells = std::vector<std::uint16_t>;
    using Distance = std::uint16_t;
    // Not yet known to lead to a solved configuration.
    static constexpr Distance kUnknown = UINT16_MAX;
    struct Carry {
        int from;
        int to;
        solver::Carries carries;
    };
    // What the moves of a configuration are made with, kept from one to the
    // next so that nothing is allocated per configuration.
    struct Workspace {
        std::vector<std::uint8_t> content;  // per region cell, the boxes placed
        std::vector<std::uint32_t> mark;    // per region cell, the flood it was reached by
        std::uint32_t flood = 0;
        std::vector<std::uint16_t> area;
        std::vector<Carry> carries;
        Cells cells;
        Cells child;
        std::vector<std::uint64_t> key;
        std::vector<std::uint64_t> batch;  // keys
        std::vector<std::uint64_t> hashes;
        std::uint32_t movesOf = None;  // the configuration whose moves these are
        std::vector<std::uint32_t> moveTo;
        std::vector<std::uint8_t> moveFlags;
    };

    void Prepare(Workspace& w) const;
    std::uint32_t Lookup(Workspace& w, const Cells& cells) const;
    // Keys gathered in the workspace's batch, so that their slots are
    // looked for together.
    void Batch(Workspace& w, const Cells& cells) const;
    // The batch's hashes, their slots fetched.
    void Hash(Workspace& w, std::size_t keys) const;
    // Stores the batch's keys, in order.
    void StoreBatch();
    // The boxes after the carry, the player on its `to` cell; the placed
    // content changes with them.
    std::uint8_t ApplyCarry(Workspace& w, Cells& cells, const Carry& carry) const;
    void UndoCarry(Workspace& w, const Carry& carry, std::uint8_t fromContent,
                   std::uint8_t toContent) const;
    std::uint32_t ConfigurationOfPlaced(Workspace& w, Cells cells) const;
    void Decode(std::uint32_t id, Cells& cells) const;
    // Calls visit(child cells, flags) for every box move from the placed
    // configuration, the child's player on the least cell of its area.
    template <typename Visit>
    void ForEachMove(Workspace& w, const Cells& cells, Visit&& visit) const;
    // Calls visit(id) for every stored configuration with a box move to the
    // placed one.
    template <typename Visit>
    void ForEachPredecessor(Workspace& w, const Cells& cells, Visit&& visit) const;
    // Whether a box of the kind can ever stand on the cell.
    bool CanStand(int kind, int cell) const;
    void Expand(std::uint32_t id);
    void Place(Workspace& w, const Cells& cells) const;
    void Clear(Workspace& w, const Cells& cells) const;
    int LeastCellOfArea(Workspace& w, int from) const;
    void MoveBox(Cells& cells, int kind, int from, int to) const;
    // The most memory held at once should the storage grow now.
    std::uint64_t MemoryOnGrowth() const;
    solver::Stop MeasureDistances(int threads);
    bool Unplaced(Workspace& w, const Cells& cells) const;

    solver::Region region_;
    solver::Layout layout_;
    const solver::MoveTable& moves_;
    bool noPlayer_ = false;
    bool solvedWithoutPlayer_ = false;
    int fields_ = 0;
    std::vector<std::uint8_t> addend_;  // the content key each box field adds to its cell
    KeyPacking packing_;
    mutable Workspace work_;

    ConfigurationTable table_;
    bool outOfMemory_ = false;  // the system refused the table memory
    std::vector<Distance> distance_;
};

}  // namespace kelvarin::rating
