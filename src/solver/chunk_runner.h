#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "solver/growing_table.h"
#include "solver/worker_pool.h"

namespace kelvarin::solver {

// Shares work out in chunks on the worker pool while a growing table
// stores what the work finds. Each worker claims kChunk items at a time;
// once the table holds more than its growth mark, every worker stops at
// the end of its chunk, the table grows, and they go on.
template <class Format, class Table = typename TableFor<Format>::Type>
class ChunkRunner {
  public:
    static constexpr std::size_t kChunk = 1024;               // items a worker takes at a time
    static constexpr std::size_t kParallelFrom = 4 * kChunk;  // less work stays on one thread

    ChunkRunner(WorkerPool& pool, GrowingTable<Format, Table>& table, GrowthWatch& watch)
        : pool_(pool), table_(table), watch_(watch) {}

    // Whether workers other than the calling thread are storing now.
    bool Shared() const { return shared_; }

    // body(id, at, end) works on items [at, end) on worker `id` and answers
    // how many positions it stored; after(id) follows each chunk. `entries`
    // of the items hold positions, each storing at most `stores`: the room
    // kept free for a round is no more than it can fill, which on a small
    // search is most of the table.
    template <typename Body, typename After>
    void Run(std::size_t count, std::size_t entries, std::size_t stores, const Body& body,
             const After& after) {
        const int workers = entries >= kParallelFrom ? pool_.Size() : 1;
        const std::size_t headroom =
            std::min(entries, static_cast<std::size_t>(workers) * kChunk) * stores;
        std::atomic<std::size_t> claimed{0};
        while (!watch_.Halted() && claimed.load() < count) {
            if (!table_.MakeRoom(workers, headroom)) return;
            growing_ = false;
            const std::function<void(int)> job = [&](int id) {
                try {
                    while (!watch_.Halted() && !growing_.load(std::memory_order_relaxed)) {
                        const std::size_t at = claimed.fetch_add(kChunk);
                        if (at >= count) return;
                        const std::uint64_t added = body(id, at, std::min(count, at + kChunk));
                        const std::uint64_t stored = table_.stored().fetch_add(added) + added;
                        if (stored > table_.GrowAt()) growing_ = true;
                        after(id);
                    }
                } catch (...) {
                    watch_.Halt(Stop::OutOfMemory);
                }
            };
            shared_ = workers > 1;
            pool_.Run(workers, job);
            shared_ = false;
        }
    }

  private:
    WorkerPool& pool_;
    GrowingTable<Format, Table>& table_;
    GrowthWatch& watch_;
    std::atomic<bool> growing_{false};
    bool shared_ = false;
};

}  // namespace kelvarin::solver
