#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/game_state.h"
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
};

// The box configurations a puzzle can reach: the positions that differ only
// by where the player stands within the area it can walk to are one
// configuration. A configuration is told by its boxes and the least cell of
// the player's area; its box moves are every carry from anywhere in that
// area. Walking moves no box and can always be walked back, so the area is
// the same from each of its squares.
class Configurations {
  public:
    static constexpr std::uint32_t None = UINT32_MAX;
    static constexpr int Unsolvable = -1;

    explicit Configurations(const GameState& start);

    // Every configuration reachable from the start; Stop::None when all
    // were found, else the limit that came first.
    solver::Stop Explore(const ExploreControl& control);

    std::uint32_t Count() const {
        return static_cast<std::uint32_t>(keys_.size() / static_cast<std::size_t>(fields_));
    }
    // The configurations the box moves from this one lead to, and each
    // move's BoxMoveFlag bits.
    std::span<const std::uint32_t> MovesFrom(std::uint32_t id) const {
        return {moveTo_.data() + firstMove_[id], moveTo_.data() + firstMove_[id + 1]};
    }
    std::uint8_t FlagsOf(std::uint32_t id, std::size_t move) const {
        return moveFlags_[firstMove_[id] + move];
    }
    bool IsSolved(std::uint32_t id) const { return solved_[id] != 0; }
    // The fewest box moves to a solved configuration, or Unsolvable.
    int BoxMovesToSolved(std::uint32_t id) const { return distance_[id]; }
    bool Solvable(std::uint32_t id) const { return distance_[id] != Unsolvable; }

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
    struct Carry {
        int from;
        int to;
        solver::Carries carries;
    };
    std::uint32_t Insert(const Cells& cells);
    std::uint32_t Lookup(const Cells& cells) const;
    std::uint64_t Hash(const std::uint16_t* key) const;
    // The boxes after the carry, the player on its `to` cell; the placed
    // content changes with them.
    std::uint8_t ApplyCarry(Cells& cells, const Carry& carry);
    void UndoCarry(const Carry& carry, std::uint8_t fromContent, std::uint8_t toContent);
    std::uint32_t ConfigurationOfPlaced(Cells cells);
    const std::uint16_t* Key(std::uint32_t id) const { return keys_.data() + id * fields_; }
    void Expand(std::uint32_t id);
    void Place(const Cells& cells);
    void Clear(const Cells& cells);
    int LeastCellOfArea(int from);
    void MoveBox(Cells& cells, int kind, int from, int to) const;
    // The most memory held at once should the table that is fullest for
    // its room grow now.
    std::uint64_t MemoryOnGrowth() const;
    bool MeasureDistances(std::uint64_t maxMemoryBytes);
    void Grow();
    bool Unplaced(const Cells& cells) const;

    solver::Region region_;
    solver::Layout layout_;
    const solver::MoveTable& table_;
    int fields_ = 0;
    std::vector<std::uint8_t> addend_;   // the content key each box field adds to its cell
    std::vector<std::uint8_t> content_;  // per region cell, boxes placed for the expansion
    std::vector<std::uint32_t> mark_;    // per region cell, the flood it was reached by
    std::uint32_t flood_ = 0;
    std::vector<std::uint16_t> area_;
    std::vector<Carry> carries_;
    bool noPlayer_ = false;
    bool solvedWithoutPlayer_ = false;

    std::vector<std::uint16_t> keys_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint8_t> solved_;
    std::vector<std::uint32_t> firstMove_;
    std::vector<std::uint32_t> moveTo_;
    std::vector<std::uint8_t> moveFlags_;
    std::vector<int> distance_;
};

}  // namespace kelvarin::rating
