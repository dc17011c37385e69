#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "solver/one_word_table.h"
#include "solver/position_table.h"
#include "solver/quotient_table.h"
#include "solver/solver.h"
#include "solver/table_memory.h"
#include "solver/worker_pool.h"

namespace kelvarin::solver {

// What a table that grows needs from the search around it: whether the
// search has stopped, a way to stop it, the limits looked at now and then
// during a long growth (on the calling thread), and the memory held
// besides the table.
class GrowthWatch {
  public:
    virtual bool Halted() const = 0;
    virtual void Halt(Stop stop) = 0;
    virtual void CheckLimits() = 0;
    virtual std::uint64_t MemoryBesidesTable() const = 0;
    virtual std::uint64_t MemoryBudget() const = 0;
    virtual void NotePeak(std::uint64_t bytes) = 0;

  protected:
    ~GrowthWatch() = default;
};

// A position table that grows before it fills: room is made before each
// round of chunks for every worker to store a chunk's children, and the
// table grows where it stands when its address space was reserved, or
// into a new block otherwise. Counts the positions stored, and what the
// growths cost.
template <class Format, class TableType = typename TableFor<Format>::Type>
class GrowingTable {
  public:
    using Table = TableType;
    // The share of the slots filled at most before the table grows. Below
    // kFastGrowthBytes, where it grows by more at a time, it fills less:
    // the shorter probes pay for its more frequent growths.
    static constexpr double kMaxLoad = 0.8;
    static constexpr double kMaxLoadGrowingFast = 0.75;
    static constexpr std::size_t kInitialSlots = 64;

    GrowingTable(WorkerPool& pool, GrowthWatch& watch)
        : pool_(pool), watch_(watch), aside_(static_cast<std::size_t>(pool.Size())) {}

    // For keys below `keys`.
    bool Allocate(std::size_t reserve, Uint128 keys) {
        keys_ = keys;
        reserve_ = reserve;
        table_.Use(keys_);
        return table_.Allocate(std::max(kInitialSlots, table_.FewestSlots()), reserve);
    }

    Table& table() { return table_; }
    const Table& table() const { return table_; }

    std::atomic<std::uint64_t>& stored() { return stored_; }
    std::uint64_t Stored() const { return stored_.load(); }
    // Past this many positions stored, the workers stop at the end of their
    // chunk for the table to grow.
    std::size_t GrowAt() const { return growAt_; }

    std::uint64_t MovedEntries() const { return moved_; }
    double GrowthSeconds() const { return growthSeconds_; }

    // Room for `headroom` more positions before anyone looks at the load
    // again; the growth runs on `workers`. False when the search stopped.
    bool MakeRoom(int workers, std::size_t headroom) {
        const std::size_t stored = stored_.load();
        if (stored + 2 * headroom > Limit(table_.Capacity())) {
            // A growth can take a while on a large table: not past a limit.
            watch_.CheckLimits();
            if (watch_.Halted()) return false;
            const auto wanted = static_cast<std::size_t>(
                static_cast<double>(stored + 2 * headroom) / MaxLoad(table_.Capacity()));
            const auto start = std::chrono::steady_clock::now();
            const bool grown =
                Grow(Fitted(wanted, std::max(wanted, table_.Capacity() + Step())), workers);
            growthSeconds_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!grown) return false;
        }
        growAt_ = Limit(table_.Capacity()) - headroom;
        return true;
    }

  private:
    // Slots moved between two looks at the limits during a growth.
    static constexpr std::size_t kSlotsPerCheck = std::size_t{1} << 16;
    // Below this a table grows by three fifths: each entry is moved less
    // than twice, rather than about four times, and the table is never
    // much more than half empty. Doubling left it up to three fifths empty,
    // which in a search keeping as many positions waiting as stored cost
    // more than the waiting positions themselves.
    static constexpr std::size_t kFastGrowthBytes = std::size_t{8} << 20;

    // The slots added at least by a growth. By a third past
    // kFastGrowthBytes, or where the faster growth would pass the memory
    // allowed: a table at most a quarter larger than it must be, for each
    // entry moved about three times.
    std::size_t Step() const {
        const std::size_t capacity = table_.Capacity();
        const std::size_t fast = capacity * 3 / 5;
        const bool grows =
            table_.BytesFor(capacity) < kFastGrowthBytes &&
            watch_.MemoryBesidesTable() + table_.BytesFor(capacity + fast) <= watch_.MemoryBudget();
        return grows ? fast : capacity / 3;
    }

    // From `least` to `most` slots, where the pages held for the table end.
    std::size_t Fitted(std::size_t least, std::size_t most) const {
        const std::size_t bytes = FittedTableBytes(table_.BytesFor(least), table_.BytesFor(most),
                                                   table_.CanGrowInPlace(most));
        return std::max(least, bytes / (table_.BytesFor(most) / most));
    }

    double MaxLoad(std::size_t capacity) const {
        return table_.BytesFor(capacity) < kFastGrowthBytes ? kMaxLoadGrowingFast : kMaxLoad;
    }
    std::size_t Limit(std::size_t capacity) const {
        return static_cast<std::size_t>(MaxLoad(capacity) * static_cast<double>(capacity));
    }

    bool Grow(std::size_t slots, int workers) {
        moved_ += stored_.load();
        if (table_.CanGrowInPlace(slots)) return GrowInPlace(slots, workers);
        const std::uint64_t needed =
            watch_.MemoryBesidesTable() + table_.Bytes() + table_.BytesFor(slots);
        if (needed > watch_.MemoryBudget()) {
            watch_.Halt(Stop::Memory);
            return false;
        }
        watch_.NotePeak(needed);
        Table bigger;
        bigger.Use(keys_);
        // Reserved as the first table was: a table whose slots narrow in
        // this growth grows in place from then on.
        if (!bigger.Allocate(slots, reserve_)) {
            watch_.Halt(Stop::OutOfMemory);
            return false;
        }
        const std::size_t slice = (table_.Capacity() + workers - 1) / workers;
        // In steps, so that a limit or a cancel is seen during a long growth;
        // the old table stays whole until the new one is complete.
        const std::function<void(int)> job = [&](int id) {
            const std::size_t end = std::min(table_.Capacity(), slice * (id + 1));
            for (std::size_t at = std::min(end, slice * id); at < end && !watch_.Halted();
                 at += kSlotsPerCheck) {
                table_.CopyInto(bigger, at, std::min(end, at + kSlotsPerCheck), workers > 1);
                if (id == 0) watch_.CheckLimits();
            }
        };
        pool_.Run(workers, job);
        if (watch_.Halted()) return false;
        table_.Swap(bigger);
        return true;
    }

    // Once begun it runs to the end, the table being whole only then; the
    // progress is still reported on the way. The old slots move in ranges
    // taken from the top down, each once the ranges holding its new slots
    // have moved.
    bool GrowInPlace(std::size_t slots, int workers) {
        if (watch_.MemoryBesidesTable() + table_.BytesFor(slots) > watch_.MemoryBudget()) {
            watch_.Halt(Stop::Memory);
            return false;
        }
        const std::size_t old = table_.Widen(slots);
        const std::size_t ranges = (old + kSlotsPerCheck - 1) / kSlotsPerCheck;
        if (ranges < 4 * static_cast<std::size_t>(workers)) workers = 1;
        auto moved = std::make_unique<std::atomic<bool>[]>(ranges);
        std::atomic<std::size_t> taken{0};
        const std::function<void(int)> job = [&](int id) {
            typename Table::Aside& aside = aside_[static_cast<std::size_t>(id)];
            for (std::size_t n = taken.fetch_add(1); n < ranges; n = taken.fetch_add(1)) {
                const std::size_t range = ranges - 1 - n;
                const std::size_t begin = range * kSlotsPerCheck;
                const std::size_t end = std::min(old, begin + kSlotsPerCheck);
                const std::size_t high = table_.Scaled(end, old);
                // The ranges whose old slots hold this one's new slots.
                const std::size_t first =
                    std::max(range + 1, table_.Scaled(begin, old) / kSlotsPerCheck);
                const std::size_t last =
                    std::min(ranges, (high + kSlotsPerCheck - 1) / kSlotsPerCheck);
                for (std::size_t r = first; r < last; ++r) {
                    while (!moved[r].load(std::memory_order_acquire)) std::this_thread::yield();
                }
                table_.MoveDown(begin, end, old, aside);
                moved[range].store(true, std::memory_order_release);
                if (id == 0) watch_.CheckLimits();
            }
        };
        pool_.Run(workers, job);
        for (auto& aside : aside_) table_.Settle(aside);
        return true;
    }

    WorkerPool& pool_;
    GrowthWatch& watch_;
    Table table_;
    Uint128 keys_ = 0;
    std::size_t reserve_ = 0;                   // slots of address space asked for a table
    std::vector<typename Table::Aside> aside_;  // per worker, while growing
    std::atomic<std::uint64_t> stored_{0};
    std::size_t growAt_ = 0;
    std::uint64_t moved_ = 0;
    double growthSeconds_ = 0;
};

}  // namespace kelvarin::solver
