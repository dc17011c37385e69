/*
 * Explores breadth first the configurations a start position can reach, keeps each once as a
 * packed key in a table, then searches backwards from the solved ones to give each its distance in
 * box moves. Explore has to finish before the distances, paths and dead ends mean anything, as ids
 * and distances come from it. The methods share one scheme: Decode turns an id into cell numbers,
 * Place writes the boxes into the workspace's content, the move table is asked what each step
 * does, and Clear takes the boxes off again. Content must be all zero between uses, so each Place
 * needs its Clear on every way out.
 */
#include "rating/configurations.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <set>
#include <thread>
#include <utility>

#include "model/cell_content.h"
#include "model/completion.h"
#include "solver/worker_pool.h"

namespace kelvarin::rating {
namespace {

using solver::Carries;
using solver::kBoxKeys;
using solver::kFirstMarkedSmallKind;
using solver::KindOf;
using solver::KindOfBoxKey;
using solver::LargeKeyOf;
using solver::SmallKeyOf;

// Limits and progress are looked at after this many configurations.
constexpr std::uint32_t kCheckEvery = 256;
// In seconds. The clock is read only for ids divisible by kCheckEvery, so reports can come farther
// apart than this.
constexpr double kProgressInterval = 0.1;
// Configurations a thread takes at a time while measuring distances.
constexpr std::uint32_t kRange = 4096;

}  // namespace

// The members are built in the order the header declares them, and later ones draw on earlier
// ones: noPlayer_ on region_, fields_ on noPlayer_, packing_ on layout_, table_ on packing_.
// Moving a declaration can break this. Without a player only field 0 is left, so the loops over
// box fields, which start at 1, do nothing.
Configurations::Configurations(const GameState& start)
    : region_(solver::FindRegion(start)),
      layout_(solver::MakeLayout(start, region_)),
      moves_(solver::Moves()),
      noPlayer_(region_.playerCell == solver::kNoCell),
      fields_(noPlayer_ ? 1 : layout_.fields),
      packing_(layout_, noPlayer_ ? 0 : layout_.fields),
      table_(packing_.Words()) {
    // Field 0 is the player, who adds nothing to a cell's content; its entry stays 0.
    addend_.assign(static_cast<std::size_t>(fields_), 0);
    for (int f = 1; f < fields_; ++f) {
        const int kind = layout_.kindOf[static_cast<std::size_t>(f)];
        // A cell's content is one number: the large box's key times kBoxKeys, plus the small box's
        // key. Large key 2 holding small key 1 makes 2 * kBoxKeys + 1, so adding the fields in any
        // order gives the same content.
        addend_[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(
            solver::IsSmallKind(kind) ? solver::BoxKeyOfKind(kind)
                                      : solver::BoxKeyOfKind(kind) * kBoxKeys);
    }
    Prepare(work_);
    if (noPlayer_) solvedWithoutPlayer_ = kelvarin::IsSolved(start) == 1;
}

// Sizes a workspace and zeroes its content, as Place expects. The marks start at 0 and the first
// flood is number 1, so no cell looks reached beforehand.
void Configurations::Prepare(Workspace& w) const {
    w.content.assign(static_cast<std::size_t>(region_.Size()), 0);
    w.mark.assign(static_cast<std::size_t>(region_.Size()), 0);
    w.cells.assign(static_cast<std::size_t>(fields_), 0);
    w.child.assign(static_cast<std::size_t>(fields_), 0);
    w.key.assign(static_cast<std::size_t>(packing_.Words()), 0);
}

// Finds a single key through w.key, which leaves the batch alone. The player in `cells` must
// already be on the least cell of the area, or the key will not match the stored one.
std::uint32_t Configurations::Lookup(Workspace& w, const Cells& cells) const {
    packing_.Encode(cells.data(), w.key.data());
    return table_.Find(w.key.data());
}

// All slots are asked for before the first one is read, so that the memory fetches overlap instead
// of each probe waiting for its own.
void Configurations::Hash(Workspace& w, std::size_t keys) const {
    w.hashes.resize(keys);
    for (std::size_t i = 0; i < keys; ++i) {
        w.hashes[i] = table_.Hash(w.batch.data() + i * static_cast<std::size_t>(table_.Words()));
        table_.Prefetch(w.hashes[i]);
    }
}

void Configurations::StoreBatch() {
    Workspace& w = work_;
    const auto words = static_cast<std::size_t>(table_.Words());
    const std::size_t keys = w.batch.size() / words;
    Hash(w, keys);
    for (std::size_t i = 0; i < keys; ++i) {
        const std::uint32_t id = table_.Insert(w.batch.data() + i * words, w.hashes[i]);
        // The flag is only noted here; Explore reads it after each batch and stops.
        if (id == None) outOfMemory_ = true;
        // Ids are handed out consecutively, so an id equal to the number of distances is a new
        // one. With 5 distances stored, id 5 is new and gets its entry, while id 3 is a duplicate
        // and keeps the distance it has.
        if (id == distance_.size()) distance_.push_back(kUnknown);
    }
}

void Configurations::Batch(Workspace& w, const Cells& cells) const {
    std::vector<std::uint64_t>& batch = w.batch;
    const std::size_t at = batch.size();
    batch.resize(at + static_cast<std::size_t>(table_.Words()));
    // The address is taken after the resize, which may have moved the batch.
    packing_.Encode(cells.data(), batch.data() + at);
}

void Configurations::Decode(std::uint32_t id, Cells& cells) const {
    packing_.Decode(table_.Key(id), cells.data());
}

// Adds rather than assigns, so that a small box and the large box around it can share a cell. The
// content has to be zero beforehand.
void Configurations::Place(Workspace& w, const Cells& cells) const {
    for (int f = 1; f < fields_; ++f)
        w.content[cells[static_cast<std::size_t>(f)]] += addend_[static_cast<std::size_t>(f)];
}

// Zeroes only the cells that hold boxes, which is cheaper than wiping the region. It needs the box
// cells that were placed; the player's field may have changed since.
void Configurations::Clear(Workspace& w, const Cells& cells) const {
    for (int f = 1; f < fields_; ++f) w.content[cells[static_cast<std::size_t>(f)]] = 0;
}

// Tells whether the configuration is still unsolved. The marked small kinds take the last fields,
// so the loop runs from the first of them to the end, and each such box has to lie in a marked
// large box. Stray boxes counted by the layout as static make every configuration unsolved.
bool Configurations::Unplaced(Workspace& w, const Cells& cells) const {
    if (layout_.staticStrays > 0) return true;
    for (int f = layout_.first[kFirstMarkedSmallKind]; f < fields_; ++f) {
        if (!IsMarkedBoxKey(LargeKeyOf(w.content[cells[static_cast<std::size_t>(f)]]))) return true;
    }
    return false;
}

// Floods from `from` over the steps that carry nothing, using w.area as both queue and result. The
// least cell stands for the whole area, so two positions that differ only by walking get the same
// key. The boxes must be placed, and the previous contents of w.area are lost.
int Configurations::LeastCellOfArea(Workspace& w, int from) const {
    // A new flood number makes all older marks stale at once, so they need no clearing for each
    // flood.
    ++w.flood;
    w.area.clear();
    w.area.push_back(static_cast<std::uint16_t>(from));
    w.mark[static_cast<std::size_t>(from)] = w.flood;
    int least = from;
    for (std::size_t i = 0; i < w.area.size(); ++i) {
        const int p = w.area[i];
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            if (q == solver::kNoCell || w.mark[static_cast<std::size_t>(q)] == w.flood) continue;
            if (moves_[d][w.content[static_cast<std::size_t>(p)]]
                      [w.content[static_cast<std::size_t>(q)]] != Carries::Nothing) {
                continue;
            }
            w.mark[static_cast<std::size_t>(q)] = w.flood;
            w.area.push_back(static_cast<std::uint16_t>(q));
            least = std::min(least, q);
        }
    }
    return least;
}

// Keeps the cells of one kind in ascending order, so that swapping two like boxes does not make a
// second key. With cells 3, 8, 12, moving 12 to 5 gives 3, 8, 5, and one swap gives 3, 5, 8. A box
// of the kind has to be at `from`, since the search for it has no other end.
void Configurations::MoveBox(Cells& cells, int kind, int from, int to) const {
    const int first = layout_.first[static_cast<std::size_t>(kind)];
    const int last = layout_.first[static_cast<std::size_t>(kind) + 1] - 1;
    int i = first;
    while (cells[static_cast<std::size_t>(i)] != from) ++i;
    cells[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(to);
    auto at = [&](int j) -> std::uint16_t& { return cells[static_cast<std::size_t>(j)]; };
    while (i > first && at(i - 1) > at(i)) {
        std::swap(at(i - 1), at(i));
        --i;
    }
    while (i < last && at(i + 1) < at(i)) {
        std::swap(at(i + 1), at(i));
        ++i;
    }
}

// Changes the cells and the placed content together and returns the BoxMoveFlag bits. The caller
// keeps the two old content values, as UndoCarry needs them; the cells are not undone, so callers
// pass a copy.
std::uint8_t Configurations::ApplyCarry(Workspace& w, Cells& cells, const Carry& carry) const {
    std::vector<std::uint8_t>& content = w.content;
    const auto p = static_cast<std::size_t>(carry.from);
    const auto q = static_cast<std::size_t>(carry.to);
    // Both contents are read before anything is written, because the flags and the new values
    // depend on the state before the carry.
    const int from = content[p];
    const int to = content[q];
    cells[0] = static_cast<std::uint16_t>(carry.to);
    std::uint8_t flags = 0;
    if (carry.carries == Carries::SmallBox) {
        const int small = SmallKeyOf(from);
        MoveBox(cells, KindOfBoxKey(small, true), carry.from, carry.to);
        if (!IsMarkedBoxKey(small)) flags |= CarriesPlainBox;
        if (LargeKeyOf(to) != 0) flags |= EntersLargeBox;
        if (LargeKeyOf(from) != 0) flags |= LeavesLargeBox;
        content[p] = static_cast<std::uint8_t>(from - small);
        content[q] = static_cast<std::uint8_t>(to + small);
    } else {
        MoveBox(cells, KindOfBoxKey(LargeKeyOf(from), false), carry.from, carry.to);
        // A small box inside travels along, so its field has to follow too, or the cells would no
        // longer agree with the content.
        if (SmallKeyOf(from) != 0)
            MoveBox(cells, KindOfBoxKey(SmallKeyOf(from), true), carry.from, carry.to);
        if (!IsMarkedBoxKey(LargeKeyOf(from))) flags |= CarriesPlainBox;
        content[p] = 0;
        content[q] = static_cast<std::uint8_t>(from);
    }
    return flags;
}

void Configurations::UndoCarry(Workspace& w, const Carry& carry, std::uint8_t fromContent,
                               std::uint8_t toContent) const {
    w.content[static_cast<std::size_t>(carry.from)] = fromContent;
    w.content[static_cast<std::size_t>(carry.to)] = toContent;
}

// A negative digit means the layout gives the cell no number for this kind.
bool Configurations::CanStand(int kind, int cell) const {
    return layout_.digitOfCell[static_cast<std::size_t>(kind)][static_cast<std::size_t>(cell)] >= 0;
}

template <typename Visit>
void Configurations::ForEachMove(Workspace& w, const Cells& cells, Visit&& visit) const {
    // The area first: the floods of the carries' results reuse its marks.
    LeastCellOfArea(w, cells[0]);
    // The carries are listed in full before any is tried, because trying one floods again and
    // overwrites w.area, the list being walked here.
    w.carries.clear();
    for (const std::uint16_t p : w.area) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[p][static_cast<std::size_t>(d)];
            if (q == solver::kNoCell) continue;
            const Carries carries = moves_[d][w.content[p]][w.content[static_cast<std::size_t>(q)]];
            if (carries == Carries::SmallBox || carries == Carries::LargeBox)
                w.carries.push_back({p, q, carries});
        }
    }
    for (const Carry& carry : w.carries) {
        const std::uint8_t fromContent = w.content[static_cast<std::size_t>(carry.from)];
        const std::uint8_t toContent = w.content[static_cast<std::size_t>(carry.to)];
        w.child = cells;
        const std::uint8_t flags = ApplyCarry(w, w.child, carry);
        // The flood has to run while the carry is applied: the moved box can open or close ways,
        // so the player's area may differ from the one before.
        w.child[0] = static_cast<std::uint16_t>(LeastCellOfArea(w, carry.to));
        // Undone before the visit, so that the visitor and the next carry find the content of
        // `cells` again. The child itself lives in the workspace and is overwritten by the next
        // carry.
        UndoCarry(w, carry, fromContent, toContent);
        visit(static_cast<const Cells&>(w.child), flags);
    }
}

// A carry leaves the player in the box it carried, on the carry's `to`
// cell, within the area of the configuration it leads to; the cell behind
// is where it stood. Undone, a small box goes back to that cell, or a large
// box with whatever it holds (onto the floor only); the move table tells
// whether the carry was a move at all.
template <typename Visit>
void Configurations::ForEachPredecessor(Workspace& w, const Cells& cells, Visit&& visit) const {
    // The player may have ended the last carry on any cell of this area, so each cell holding a
    // box is a candidate for its `to` cell.
    LeastCellOfArea(w, cells[0]);
    w.carries.clear();
    for (const std::uint16_t q : w.area) {
        const int after = w.content[q];
        if (after == 0) continue;
        for (int d = 0; d < DirectionCount; ++d) {
            // `d` is the direction of the forward move, so the cell the carry came from lies the
            // opposite way.
            const int p = region_.next[q][Opposite(static_cast<Direction>(d))];
            if (p == solver::kNoCell) continue;
            const int left = w.content[static_cast<std::size_t>(p)];
            const int small = SmallKeyOf(after);
            const int large = LargeKeyOf(after);
            // A box never stands where its kind can never be carried to.
            const bool smallFits = small != 0 && CanStand(KindOfBoxKey(small, true), p);
            // The test rebuilds both cells as they were before the carry, the small box back on
            // `p` and gone from `q`, and asks the table whether the step in direction `d` would
            // have carried it.
            if (smallFits && SmallKeyOf(left) == 0 &&
                moves_[d][left + small][after - small] == Carries::SmallBox) {
                w.carries.push_back({p, q, Carries::SmallBox});
            }
            // The large box takes its contents along, so `p` has to be empty now and a small box
            // inside must be able to stand there as well.
            if (large != 0 && left == 0 && CanStand(KindOfBoxKey(large, false), p) &&
                (small == 0 || smallFits) && moves_[d][after][0] == Carries::LargeBox) {
                w.carries.push_back({p, q, Carries::LargeBox});
            }
        }
    }
    w.batch.clear();
    for (const Carry& carry : w.carries) {
        const auto p = static_cast<std::size_t>(carry.from);
        const auto q = static_cast<std::size_t>(carry.to);
        const std::uint8_t left = w.content[p];
        const std::uint8_t after = w.content[q];
        w.child = cells;
        if (carry.carries == Carries::SmallBox) {
            const int small = SmallKeyOf(after);
            MoveBox(w.child, KindOfBoxKey(small, true), carry.to, carry.from);
            w.content[p] = static_cast<std::uint8_t>(left + small);
            w.content[q] = static_cast<std::uint8_t>(after - small);
        } else {
            MoveBox(w.child, KindOfBoxKey(LargeKeyOf(after), false), carry.to, carry.from);
            if (SmallKeyOf(after) != 0)
                MoveBox(w.child, KindOfBoxKey(SmallKeyOf(after), true), carry.to, carry.from);
            w.content[p] = after;
            w.content[q] = 0;
        }
        // The earlier configuration is keyed by the least cell of the area around `p`, where the
        // player stood before the carry.
        w.child[0] = static_cast<std::uint16_t>(LeastCellOfArea(w, carry.from));
        UndoCarry(w, carry, left, after);
        Batch(w, w.child);
    }
    const auto words = static_cast<std::size_t>(table_.Words());
    const std::size_t keys = w.batch.size() / words;
    Hash(w, keys);
    for (std::size_t i = 0; i < keys; ++i) {
        const std::uint32_t id = table_.Find(w.batch.data() + i * words, w.hashes[i]);
        // Undoing a carry can give a configuration that the start does not reach; it is not in the
        // table and is passed over. The same id may be visited more than once, so the visitor has
        // to bear repeats.
        if (id != None) visit(id);
    }
}

// Marks the configuration if it is solved and stores its children. A solved one is expanded like
// the others, since configurations beyond it are reachable too.
void Configurations::Expand(std::uint32_t id) {
    Workspace& w = work_;
    Cells& cells = w.cells;
    Decode(id, cells);
    Place(w, cells);
    if (!Unplaced(w, cells)) distance_[id] = 0;
    w.batch.clear();
    ForEachMove(w, cells, [&](const Cells& child, std::uint8_t) { Batch(w, child); });
    Clear(w, cells);
    StoreBatch();
}

std::span<const std::uint32_t> Configurations::MovesFrom(std::uint32_t id) const {
    Workspace& w = work_;
    // The last configuration's moves are kept, so asking again for the same id costs nothing.
    // Although const, this writes the shared workspace, so two threads must not call it on one
    // object at the same time.
    if (w.movesOf != id) {
        w.moveTo.clear();
        w.moveFlags.clear();
        Decode(id, w.cells);
        Place(w, w.cells);
        ForEachMove(w, w.cells, [&](const Cells& child, std::uint8_t flags) {
            // Targets and flags are pushed in pairs, so one index serves both. Two carries that
            // lead to the same configuration give two entries.
            w.moveTo.push_back(Lookup(w, child));
            w.moveFlags.push_back(flags);
        });
        Clear(w, w.cells);
        w.movesOf = id;
    }
    return w.moveTo;
}

std::uint8_t Configurations::FlagsOf(std::uint32_t id, std::size_t move) const {
    Workspace& w = work_;
    // Makes sure the flags in the workspace belong to this id; `move` is an index into the span
    // MovesFrom returns for it.
    MovesFrom(id);
    return w.moveFlags[move];
}

std::uint64_t Configurations::MemoryBytes() const {
    return table_.Bytes() + distance_.capacity() * sizeof(Distance);
}

std::uint64_t Configurations::MemoryOnGrowth() const {
    // A vector that grows holds its old block and one twice as large at once.
    const std::uint64_t distances = distance_.capacity() * sizeof(Distance);
    // With room left, the next distance fits in the block already held. When 1024 distances of two
    // bytes fill theirs, the old 2048 bytes and a new 4096 are held together: 6144, three times
    // the old block.
    const bool full = distance_.size() == distance_.capacity();
    return table_.BytesOnGrowth() + (full ? 3 : 1) * distances;
}

solver::Stop Configurations::Explore(const ExploreControl& control) {
    Workspace& w = work_;
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    solver::Progress progress;
    double reportedAt = 0;
    // Moves remembered from before may have been looked up in a table that was not yet filled.
    w.movesOf = None;
    if (noPlayer_) {
        // Nothing ever moves: the start is the one configuration.
        if (table_.Insert(w.key.data(), table_.Hash(w.key.data())) == None)
            return solver::Stop::OutOfMemory;
        distance_.push_back(solvedWithoutPlayer_ ? 0 : kUnknown);
        return solver::Stop::None;
    }
    Cells start(layout_.start.begin(), layout_.start.end());
    Place(w, start);
    // The start is stored like any other configuration, with the player on the least cell of its
    // area, and as the first key it gets id 0.
    start[0] = static_cast<std::uint16_t>(LeastCellOfArea(w, start[0]));
    Clear(w, start);
    w.batch.clear();
    Batch(w, start);
    StoreBatch();
    if (outOfMemory_) return solver::Stop::OutOfMemory;
    // The first id of the next layer. If the start leads to 3 others, they get ids 1 to 3; on
    // reaching id 1 the depth becomes 1 and layerEnd becomes 4.
    std::uint32_t layerEnd = 1;
    const solver::Limits& limits = control.limits;
    // The table is its own queue: children get higher ids than everything stored so far, and
    // Count() grows as the loop runs. It ends once every stored configuration has been expanded.
    for (std::uint32_t id = 0; id < Count(); ++id) {
        if (id == layerEnd) {
            ++progress.depth;
            layerEnd = Count();
        }
        Expand(id);
        if (outOfMemory_) return solver::Stop::OutOfMemory;
        // Tested after every expansion, so the count can pass the limit by the children of one
        // configuration at most.
        if (limits.maxStates > 0 && Count() > limits.maxStates) return solver::Stop::States;
        if (limits.maxMemoryBytes > 0 && MemoryOnGrowth() > limits.maxMemoryBytes)
            return solver::Stop::Memory;
        // The numbers run out before any memory there is would.
        if (Count() >= None - kCheckEvery) return solver::Stop::Memory;
        // The cancel flag and the clock are looked at only for every kCheckEvery-th id, beginning
        // with id 0.
        if (id % kCheckEvery != 0) continue;
        if (control.cancel && control.cancel->load()) return solver::Stop::Cancelled;
        const double now = seconds();
        if (limits.maxSeconds > 0 && now > limits.maxSeconds) return solver::Stop::Time;
        if (control.onProgress && now >= reportedAt + kProgressInterval) {
            reportedAt = now;
            progress.states = Count();
            progress.expanded = id + 1;
            progress.seconds = now;
            progress.memoryBytes = MemoryBytes();
            progress.peakMemoryBytes = std::max(progress.peakMemoryBytes, progress.memoryBytes);
            control.onProgress(progress);
        }
    }
    // Only now is the set complete. After an earlier return most distances are still unknown,
    // which then does not mean unsolvable.
    return MeasureDistances(control.threads);
}

// Breadth first backwards from the solved configurations, a distance at a
// time over every configuration: nothing is held but the distances. On
// several threads the configurations at one distance are shared out in
// ranges; a distance is the same whichever thread finds it.
solver::Stop Configurations::MeasureDistances(int threads) {
    const std::uint32_t count = Count();
    const auto ranges = static_cast<int>(count / kRange) + 1;
    // No more threads than ranges to hand out: 10000 configurations make 10000 / 4096 + 1 = 3
    // ranges, so at most 3 workers, and never fewer than one.
    const int workers = std::max(1, std::min(threads, ranges));
    // Worker 0 uses work_; every other worker needs content, marks and lists of its own. What they
    // share is the table, only read here, and the distances.
    std::vector<Workspace> spaces(static_cast<std::size_t>(workers - 1));
    for (Workspace& space : spaces) Prepare(space);
    solver::WorkerPool pool(workers);
    const bool shared = workers > 1;
    // The bound keeps `farther` at 65534 or less, since 65535 is kUnknown. A distance of 65535
    // would read as unsolvable.
    for (Distance level = 0; level + 1 < kUnknown; ++level) {
        const auto farther = static_cast<Distance>(level + 1);
        std::atomic<bool> reached{false};
        // Wider than an id, because each worker adds kRange once more after the last range has
        // been taken, which could wrap 32 bits back to a valid id.
        std::atomic<std::uint64_t> next{0};
        const std::function<void(int)> job = [&](int worker) {
            Workspace& w = worker == 0 ? work_ : spaces[static_cast<std::size_t>(worker - 1)];
            bool found = false;
            const auto claim = [&](std::uint32_t from) {
                std::atomic_ref<Distance> distance(distance_[from]);
                Distance unknown = kUnknown;
                if (!shared && distance_[from] == kUnknown) {
                    distance_[from] = farther;
                    found = true;
                } else if (shared && distance.compare_exchange_strong(unknown, farther,
                                                                      std::memory_order_relaxed)) {
                    found = true;
                }
            };
            for (std::uint64_t begin = next.fetch_add(kRange); begin < count;
                 begin = next.fetch_add(kRange)) {
                const auto end =
                    static_cast<std::uint32_t>(std::min<std::uint64_t>(count, begin + kRange));
                for (auto id = static_cast<std::uint32_t>(begin); id < end; ++id) {
                    const Distance at = shared ? std::atomic_ref<Distance>(distance_[id])
                                                     .load(std::memory_order_relaxed)
                                               : distance_[id];
                    // Entries claimed in this pass hold level + 1 and are left for the next one,
                    // even when the scan comes to them later.
                    if (at != level) continue;
                    Decode(id, w.cells);
                    Place(w, w.cells);
                    ForEachPredecessor(w, w.cells, claim);
                    Clear(w, w.cells);
                }
            }
            if (found) reached.store(true, std::memory_order_relaxed);
        };
        try {
            pool.Run(workers, job);
        } catch (const std::exception&) {
            // A thread that could not be started.
            return solver::Stop::OutOfMemory;
        }
        // A pass that reaches nothing new ends the search. Whatever is still unknown cannot lead
        // to a solved configuration.
        if (!reached.load()) return solver::Stop::None;
    }
    // Farther than a distance can tell.
    return solver::Stop::Memory;
}

std::vector<std::uint32_t> Configurations::BoxOptimalPath(std::uint32_t from) const {
    std::vector<std::uint32_t> path;
    if (from >= Count() || !Solvable(from)) return path;
    std::uint32_t id = from;
    path.push_back(id);
    // A distance of n was given because some move leads to a configuration at n - 1, so each round
    // gets one closer. From distance 3 the path holds 4 ids, both ends included.
    while (distance_[id] > 0) {
        for (const std::uint32_t to : MovesFrom(id)) {
            if (distance_[to] == distance_[id] - 1) {
                id = to;
                break;
            }
        }
        path.push_back(id);
    }
    return path;
}

// The board and the player are written only when the result is true; otherwise `game` is left as
// it was.
bool Configurations::WriteStart(std::uint32_t id, GameState& game) {
    Workspace& w = work_;
    if (noPlayer_) return false;
    Cells cells(static_cast<std::size_t>(fields_));
    Decode(id, cells);
    Place(w, cells);
    bool nested = false;
    for (int f = 1; f < fields_; ++f) {
        const int content = w.content[cells[static_cast<std::size_t>(f)]];
        // A cell with both a large and a small key holds a nested pair.
        nested = nested || (LargeKeyOf(content) != 0 && SmallKeyOf(content) != 0);
    }
    LeastCellOfArea(w, cells[0]);
    int player = -1;
    for (const std::uint16_t cell : w.area) {
        // The area is in flood order, not ascending, so the least empty cell has to be sought by
        // comparison.
        if (w.content[cell] == 0 && (player < 0 || cell < player)) player = cell;
    }
    if (!nested && player >= 0) {
        // Every cell of the region is written, the empty ones as well, which is what removes the
        // start's boxes. Squares outside the region are not touched.
        for (int cell = 0; cell < region_.Size(); ++cell) {
            const auto c = static_cast<std::size_t>(cell);
            const CellContent content = solver::ContentOfKey(w.content[c], cell == player);
            game.board[region_.squares[c]] = CodeOf(content);
        }
        game.playerRow = region_.squares[static_cast<std::size_t>(player)] / BoardSize;
        game.playerCol = region_.squares[static_cast<std::size_t>(player)] % BoardSize;
    }
    Clear(w, cells);
    return !nested && player >= 0;
}

// Takes the cells by value, since it moves the player to the least cell of the area. The boxes
// must be placed as `cells` says, because the flood reads the content.
std::uint32_t Configurations::ConfigurationOfPlaced(Workspace& w, Cells cells) const {
    cells[0] = static_cast<std::uint16_t>(LeastCellOfArea(w, cells[0]));
    return Lookup(w, cells);
}

std::uint32_t Configurations::Find(const GameState& position) {
    Workspace& w = work_;
    if (noPlayer_) return 0;
    const int player = CellIndex(position.playerRow, position.playerCol);
    if (!OnBoard(position.playerRow, position.playerCol) ||
        region_.cellOfSquare[static_cast<std::size_t>(player)] == solver::kNoCell) {
        return None;
    }
    std::array<std::vector<std::uint16_t>, solver::kBoxKinds> ofKind;
    // Going through the cells in ascending order leaves each kind's list sorted, the order MoveBox
    // keeps, so the key comes out the same.
    for (int cell = 0; cell < region_.Size(); ++cell) {
        const CellContent content =
            ContentOf(position.board[region_.squares[static_cast<std::size_t>(cell)]]);
        const auto c = static_cast<std::uint16_t>(cell);
        if (content.large.present) ofKind[KindOf(content.large, false)].push_back(c);
        if (content.small.present) ofKind[KindOf(content.small, true)].push_back(c);
    }
    // The fields are rebuilt in the layout's order: the player first, then the boxes kind by kind.
    Cells cells{static_cast<std::uint16_t>(region_.cellOfSquare[static_cast<std::size_t>(player)])};
    for (int kind = 0; kind < solver::kBoxKinds; ++kind) {
        const auto& boxes = ofKind[static_cast<std::size_t>(kind)];
        // A different number of boxes of some kind cannot come from this start, and would shift
        // the fields of the kinds after it.
        if (static_cast<int>(boxes.size()) != layout_.first[static_cast<std::size_t>(kind) + 1] -
                                                  layout_.first[static_cast<std::size_t>(kind)]) {
            return None;
        }
        cells.insert(cells.end(), boxes.begin(), boxes.end());
    }
    Place(w, cells);
    const std::uint32_t id = ConfigurationOfPlaced(w, cells);
    Clear(w, cells);
    return id;
}

// Searches single moves, steps without a box included, so it works on exact player cells and not
// on configurations. Layers go by number of moves, so the first dead end met is the nearest: two
// steps and then a fatal carry give 3.
int Configurations::FirstDeadEnd(int moves) {
    Workspace& w = work_;
    if (noPlayer_ || distance_.empty()) return -1;
    std::set<Cells> seen;
    std::vector<Cells> layer{Cells(layout_.start.begin(), layout_.start.end())};
    seen.insert(layer.front());
    for (int depth = 1; depth <= moves && !layer.empty(); ++depth) {
        std::vector<Cells> next;
        for (const Cells& cells : layer) {
            Place(w, cells);
            const int p = cells[0];
            for (int d = 0; d < DirectionCount; ++d) {
                const int q =
                    region_.next[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
                if (q == solver::kNoCell) continue;
                const Carries carries = moves_[d][w.content[static_cast<std::size_t>(p)]]
                                              [w.content[static_cast<std::size_t>(q)]];
                if (carries == Carries::Refused) continue;
                Cells child = cells;
                // Walking stays within the same configuration, so only a carry can lose the puzzle
                // and needs a lookup.
                if (carries == Carries::Nothing) {
                    child[0] = static_cast<std::uint16_t>(q);
                } else {
                    const Carry carry{p, q, carries};
                    const std::uint8_t fromContent = w.content[static_cast<std::size_t>(p)];
                    const std::uint8_t toContent = w.content[static_cast<std::size_t>(q)];
                    ApplyCarry(w, child, carry);
                    // Looked up while the carry is still applied, as the flood has to see the box
                    // in its new place.
                    const std::uint32_t id = ConfigurationOfPlaced(w, child);
                    UndoCarry(w, carry, fromContent, toContent);
                    if (id != None && !Solvable(id)) {
                        // The early return has to leave the content zero as well, for the next
                        // user of the workspace.
                        Clear(w, cells);
                        return depth;
                    }
                }
                // The child keeps the player's real cell, so reaching the same boxes from another
                // square counts as a new position.
                if (seen.insert(child).second) next.push_back(std::move(child));
            }
            Clear(w, cells);
        }
        layer = std::move(next);
    }
    return -1;
}

}  // namespace kelvarin::rating
