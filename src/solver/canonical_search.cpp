#include "solver/canonical_search.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "solver/bounds.h"
#include "solver/fast_search.h"
#include "solver/key_format.h"
#include "solver/layer_table.h"
#include "solver/position_moves.h"
#include "solver/worker_pool.h"

namespace kelvarin::solver {
namespace {

// A position from which no completion of exactly the letters left exists.
constexpr std::uint16_t kNoCompletion = 0xffff;
constexpr std::size_t kChunk = 1024;  // positions a worker takes at a time
constexpr std::size_t kParallelFrom = 4 * kChunk;

template <class Key>
class Layers {
  public:
    using Child = typename PositionMoves<Key>::Child;

    Layers(const Region& region, const Layout& layout, const DeadBoxes& dead, int moves,
           const SolveOptions& options, SearchClock& clock)
        : moves_(region, layout, dead),
          bounds_(region, layout),
          length_(moves),
          options_(options),
          clock_(clock),
          pool_(WorkerCount(options.threads)) {
        for (int i = 0; i < pool_.Size(); ++i) {
            workers_.push_back(std::make_unique<Worker>());
            workers_.back()->content.assign(static_cast<std::size_t>(region.Size()), 0);
        }
    }

    SolveResult Run() {
        layers_.resize(static_cast<std::size_t>(length_) + 1);
        const Key start = moves_.Start();
        layers_[0].push_back(start);
        table_.Insert(start, 0, kNoCompletion);
        for (depth_ = 0; depth_ < length_; ++depth_) {
            if (!Forward(depth_)) return Stopped();
        }
        for (depth_ = length_ - 1; depth_ >= 0; --depth_) {
            if (!Backward(depth_)) return Stopped();
        }
        SolveResult result;
        result.explored = CurrentProgress();
        // Only a length that is not the fewest leaves the start without one.
        if (table_.Find(start)->value == kNoCompletion) return result;
        result.outcome = Outcome::Solved;
        result.optimal = true;
        result.solution = Walk(start);
        return result;
    }

  private:
    struct Worker {
        std::vector<std::uint8_t> content;  // what each cell holds while a key is expanded
        RemainingBounds::Parent parent;
        RemainingBounds::Memo memo;
        std::vector<Key> found;  // children not stored yet, for the next layer
        std::atomic<std::size_t> bytes{0};
        std::atomic<std::uint64_t> expanded{0};
    };

    static std::size_t Layer(int depth) { return static_cast<std::size_t>(depth); }

    // The children of the layer not stored yet whose bound leaves them on
    // a solution of the length, and at the last layer the solved ones,
    // become the next layer. One stored already is nearer the start, or as
    // near and found in this layer: either way it lies on no solution of
    // the length at the next.
    bool Forward(int depth) {
        const std::vector<Key>& from = layers_[Layer(depth)];
        const int left = length_ - depth - 1;
        for (auto& w : workers_) w->found.clear();
        const auto body = [&](Worker& w, std::size_t at, std::size_t end) {
            for (std::size_t i = at; i < end; ++i) {
                moves_.Expand(
                    from[i], kStartTag, w.content.data(),
                    [&](const Cells& cells, const std::uint8_t* content) {
                        if (left > 0) bounds_.Prepare(cells, content, w.parent, &w.memo);
                    },
                    [&](const Child& child, const Cells& cells, const std::uint8_t* content) {
                        // A solution never passes a solved position before its end.
                        if (left == 0 || child.goal) {
                            if (left == 0 && child.goal) Keep(w, child.key);
                            return;
                        }
                        const Bound bound = child.boxMove ? bounds_.AfterBoxMove(
                                                                w.parent, cells, content, child.tag,
                                                                child.from, child.to, &w.memo)
                                                          : bounds_.AfterStep(w.parent, child.to);
                        if (!Hopeless(bound) && bound.moves <= left) Keep(w, child.key);
                    });
            }
        };
        return RunChunks(from.size(), body) && Gather(depth + 1);
    }

    void Keep(Worker& w, Key key) const {
        if (table_.Find(key) == nullptr) w.found.push_back(key);
    }

    // The workers' children stored, each once, as the layer.
    bool Gather(int depth) {
        std::vector<Key>& layer = layers_[Layer(depth)];
        const std::uint16_t value = depth == length_ ? 0 : kNoCompletion;
        const std::uint64_t limit = options_.limits.maxStates;
        for (const auto& w : workers_) {
            for (const Key key : w->found) {
                if (table_.Find(key) != nullptr) continue;
                if (limit != 0 && table_.Size() >= limit) {
                    Halt(Stop::States);
                    return false;
                }
                table_.Insert(key, static_cast<std::uint16_t>(depth), value);
                layer.push_back(key);
            }
        }
        layer.shrink_to_fit();
        layerBytes_ += layer.size() * sizeof(Key);
        CheckLimits();
        return !Halted();
    }

    // Each position of the layer gets the most box moves of a completion
    // through the layers after it.
    bool Backward(int depth) {
        const std::vector<Key>& from = layers_[Layer(depth)];
        const auto next = static_cast<std::uint16_t>(depth + 1);
        const auto body = [&](Worker& w, std::size_t at, std::size_t end) {
            for (std::size_t i = at; i < end; ++i) {
                int most = -1;
                moves_.Expand(from[i], kStartTag, w.content.data(), [&](const Child& child) {
                    const std::uint16_t value = ValueAt(next, child.key);
                    if (value != kNoCompletion) most = std::max(most, value + child.boxMove);
                });
                if (most >= 0) table_.Find(from[i])->value = static_cast<std::uint16_t>(most);
            }
        };
        return RunChunks(from.size(), body);
    }

    // The most box moves of a completion from the position in that layer.
    std::uint16_t ValueAt(std::uint16_t layer, Key key) const {
        const auto* entry = table_.Find(key);
        return entry != nullptr && entry->layer == layer ? entry->value : kNoCompletion;
    }

    // From the start, each time the lowest move index among the moves that
    // keep the most box moves within reach.
    std::string Walk(Key key) {
        std::string letters;
        Worker& w = *workers_[0];
        int value = table_.Find(key)->value;
        for (int depth = 0; depth < length_; ++depth) {
            int best = kTags;
            Key bestKey{};
            const auto next = static_cast<std::uint16_t>(depth + 1);
            moves_.Expand(key, kStartTag, w.content.data(), [&](const Child& child) {
                const std::uint16_t after = ValueAt(next, child.key);
                if (child.tag >= best || after == kNoCompletion) return;
                if (after + child.boxMove != value) return;
                best = child.tag;
                bestKey = child.key;
            });
            if (best == kTags) return {};
            const Move move = MoveAtIndex(best);
            letters.push_back(MoveLetter(move));
            value -= move.kind == MoveKind::Step ? 0 : 1;
            key = bestKey;
        }
        return letters;
    }

    // body(worker, at, end) over [0, count) in chunks on the workers; the
    // limits are looked at after each chunk of the calling thread.
    template <typename Body>
    bool RunChunks(std::size_t count, const Body& body) {
        std::atomic<std::size_t> claimed{0};
        const int workers = count >= kParallelFrom ? pool_.Size() : 1;
        const std::function<void(int)> job = [&](int id) {
            Worker& w = *workers_[static_cast<std::size_t>(id)];
            try {
                while (!Halted()) {
                    const std::size_t at = claimed.fetch_add(kChunk);
                    if (at >= count) return;
                    const std::size_t end = std::min(count, at + kChunk);
                    body(w, at, end);
                    w.expanded.fetch_add(end - at, std::memory_order_relaxed);
                    w.bytes.store(w.found.capacity() * sizeof(Key), std::memory_order_relaxed);
                    if (id == 0) CheckLimits();
                }
            } catch (...) {
                Halt(Stop::OutOfMemory);
            }
        };
        pool_.Run(workers, job);
        return !Halted();
    }

    void Halt(Stop stop) {
        int none = static_cast<int>(Stop::None);
        stop_.compare_exchange_strong(none, static_cast<int>(stop));
        halted_ = true;
    }
    bool Halted() const { return halted_.load(std::memory_order_relaxed); }

    // On the calling thread only.
    void CheckLimits() {
        const Stop stop = clock_.Check(CurrentProgress());
        if (stop != Stop::None) Halt(stop);
    }

    Progress CurrentProgress() {
        std::uint64_t memory = layerBytes_ + table_.Bytes();
        Progress progress{.states = table_.Size(), .depth = depth_, .bound = length_};
        for (const auto& w : workers_) {
            memory += w->bytes.load(std::memory_order_relaxed) + w->content.size();
            progress.expanded += w->expanded.load(std::memory_order_relaxed);
        }
        peakMemory_ = std::max(peakMemory_, memory);
        progress.memoryBytes = memory;
        progress.peakMemoryBytes = peakMemory_;
        return progress;
    }

    SolveResult Stopped() {
        SolveResult result;
        result.stop = static_cast<Stop>(stop_.load());
        result.explored = CurrentProgress();
        return result;
    }

    const PositionMoves<Key> moves_;
    const RemainingBounds bounds_;
    const int length_;
    const SolveOptions& options_;
    SearchClock& clock_;
    WorkerPool pool_;
    std::vector<std::unique_ptr<Worker>> workers_;
    LayerTable<Key> table_;                 // every position stored, with its layer and value
    std::vector<std::vector<Key>> layers_;  // the positions first stored at each distance
    std::uint64_t layerBytes_ = 0;
    std::uint64_t peakMemory_ = 0;
    int depth_ = 0;
    std::atomic<bool> halted_{false};
    std::atomic<int> stop_{static_cast<int>(Stop::None)};
};

}  // namespace

SolveResult CanonicalSearch(const Region& region, const Layout& layout, const DeadBoxes& dead,
                            int moves, const SolveOptions& options, SearchClock& clock) {
    if (FitsOneWord(layout)) {
        return Layers<std::uint64_t>(region, layout, dead, moves, options, clock).Run();
    }
    return Layers<Uint128>(region, layout, dead, moves, options, clock).Run();
}

}  // namespace kelvarin::solver
