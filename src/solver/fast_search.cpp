#include "solver/fast_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "solver/bounds.h"
#include "solver/chunk_runner.h"
#include "solver/growing_table.h"
#include "solver/key_format.h"
#include "solver/level.h"
#include "solver/position_moves.h"
#include "solver/position_table.h"
#include "solver/quotient_table.h"
#include "solver/table_memory.h"
#include "solver/worker_pool.h"

namespace kelvarin::solver {
namespace {

constexpr std::size_t kBatch = 16;  // positions expanded before their children are stored

// The number of keys of the layout, or 0 when it needs more than 120 bits.
Uint128 KeyCount(const Layout& layout) {
    Uint128 count = 1;
    for (std::uint32_t radix : layout.radix) {
        if (count > (~Uint128{0} >> 8) / radix) return 0;
        count *= radix;
    }
    return count;
}

template <class Format>
bool FitsFormat(const Layout& layout) {
    const Uint128 count = KeyCount(layout);
    if (count == 0 || layout.fields > kMaxFields) return false;
    if constexpr (Format::kWords == 1) {
        return count <= (~std::uint64_t{0}) / kTags;
    } else {
        return count <= (Uint128{1} << 124);
    }
}

// The box-move layers of the search for fewest box moves: the positions
// box moves entered, by the letters that reached them, waiting to be stored
// in their turn.
template <class Entry>
class EnteredByLetters {
  public:
    bool Empty() const { return byLetters_.empty(); }
    int FewestLetters() const { return byLetters_.begin()->first; }
    std::size_t Size() const { return size_; }
    // The entries reached in exactly this many letters, taken out; empty
    // when there are none.
    std::vector<Entry> Take(int letters) {
        std::vector<Entry> entries;
        if (auto it = byLetters_.find(letters); it != byLetters_.end()) {
            entries.swap(it->second);
            byLetters_.erase(it);
        }
        size_ -= entries.size();
        return entries;
    }
    void Add(int letters, std::vector<Entry>& entries) {
        if (entries.empty()) return;
        std::vector<Entry>& to = byLetters_[letters];
        to.insert(to.end(), entries.begin(), entries.end());
        size_ += entries.size();
        entries.clear();
    }
    void Swap(EnteredByLetters& other) {
        byLetters_.swap(other.byLetters_);
        std::swap(size_, other.size_);
    }

  private:
    std::map<int, std::vector<Entry>> byLetters_;
    std::size_t size_ = 0;
};

// Over a table of TableKind, which for one-word keys the caller picks by
// the search's order.
template <class Format, class TableKind = typename TableFor<Format>::Type>
class Search final : GrowthWatch {
  public:
    using Key = typename Format::Key;
    using Entry = typename Format::Entry;
    using Child = typename PositionMoves<Key>::Child;
    // A layer of the informed search: positions of one estimate f (box
    // moves, then moves) and one cost so far, ordered so that the cheapest
    // estimate comes first and among equal estimates the deepest.
    // f box moves, f moves, then the moves and box moves so far each taken
    // from 2^32 - 1, 32 bits each from the top: one number, so that slots
    // compare in two words.
    using Slot = Uint128;

    Search(const Region& region, const Layout& layout, const DeadBoxes& dead,
           const SolveOptions& options, SearchClock& clock)
        : region_(region),
          layout_(layout),
          moves_(region, layout, dead),
          options_(options),
          clock_(clock),
          pool_(WorkerCount(options.threads)),
          table_(pool_, *this),
          chunks_(pool_, table_, *this) {
        for (int i = 0; i < pool_.Size(); ++i) {
            workers_.push_back(std::make_unique<Worker>());
            workers_.back()->content.assign(static_cast<std::size_t>(region.Size()), 0);
            workers_.back()->next.HoldWholeBlocks();
        }
    }

    SolveResult Run() {
        const Key start = moves_.Start();
        if (options_.order == SearchOrder::Informed) {
            SearchInformed(start);
            return Finish(static_cast<Stop>(stop_.load()));
        }
        if (!AllocateTable()) return Finish(Stop::OutOfMemory);
        Table().Insert(start, kStartTag, Table().Home(start));
        table_.stored() = 1;
        if (options_.objective == Objective::Boxes) {
            SearchBoxes(start);
        } else {
            SearchMoves(start);
        }
        return Finish(static_cast<Stop>(stop_.load()));
    }

  private:
    struct Worker {
        std::vector<std::uint8_t> content;     // what each cell holds while a key is expanded
        Level<Entry> next;                     // positions stored for the next level, with tags
        std::vector<Entry> entered;            // box moves waiting for a later layer
        std::map<Slot, Level<Entry>> waiting;  // children for later layers, informed
        // The layers of `waiting` last queued to, by RecentIndex: a
        // position's children fall into very few, of nearby estimates.
        // Each is known by what its children added to the layer expanded.
        std::array<std::pair<std::uint64_t, Level<Entry>*>, 16> recent{};
        RemainingBounds::Parent parent;  // the bounds of the position expanded
        RemainingBounds::Memo memo;
        std::uint64_t queued = 0;  // children this worker queued in its chunk
        std::uint64_t stored = 0;  // positions this worker stored in its chunk
        std::atomic<std::uint64_t> expanded{0};
        std::atomic<std::size_t> bytes{0};
    };

    // Breadth first by letters: every position is stored when first reached.
    void SearchMoves(Key start) {
        Level<Entry>& frontier = frontier_;
        frontier.Push(Packed(start, kStartTag));
        while (!frontier.Empty() && !Halted()) {
            ExpandLevel(frontier, [this](Worker& w, const Child& child) {
                if (Halted() || AtStateLimit(w, child)) return;
                if (!Insert(w, child.key, child.tag, child.home)) return;
                if (child.goal) Found(child.key, child.tag);
                w.next.Push(Packed(child.key, child.tag));
            });
            if (Halted()) return;
            Gather(frontier);
            ++depth_;
        }
        if (!Halted()) exhausted_ = true;
    }

    // Box moves first, then letters: each box-move layer is a breadth-first
    // search by letters from the positions its box moves entered, which wait
    // by letters until their turn and are stored only then, so that the
    // cheapest way to a position is the one kept.
    void SearchBoxes(Key start) {
        EnteredByLetters<Entry> entering;
        EnteredByLetters<Entry> enteringNext;
        std::vector<Entry> first{Packed(start, kStartTag)};
        entering.Add(0, first);
        Level<Entry>& frontier = frontier_;
        for (; !entering.Empty() && !Halted(); ++depth_) {
            int letters = entering.FewestLetters();
            frontier.Clear();
            while (!Halted()) {
                if (const std::vector<Entry> entries = entering.Take(letters); !entries.empty()) {
                    pendingEntries_ = entering.Size() + enteringNext.Size() + entries.size();
                    StoreEntries(entries);
                    pendingEntries_ -= entries.size();
                    if (Halted()) return;
                    Gather(frontier, true);
                }
                if (frontier.Empty()) {
                    if (entering.Empty()) break;
                    letters = entering.FewestLetters();
                    continue;
                }
                ExpandLevel(frontier, [this](Worker& w, const Child& child) {
                    if (Halted()) return;
                    if (!child.boxMove) {
                        if (AtStateLimit(w, child)) return;
                        if (Insert(w, child.key, child.tag, child.home))
                            w.next.Push(Packed(child.key, child.tag));
                        return;
                    }
                    if (Contains(child.key, child.home)) return;
                    if (child.goal) Found(child.key, child.tag);
                    w.entered.push_back(Packed(child.key, child.tag));
                });
                if (Halted()) return;
                for (auto& w : workers_) enteringNext.Add(letters + 1, w->entered);
                pendingEntries_ = entering.Size() + enteringNext.Size();
                Gather(frontier);
                ++letters;
            }
            entering.Swap(enteringNext);
        }
        if (!Halted()) exhausted_ = true;
    }

    static constexpr std::uint32_t kLane = ~std::uint32_t{0};
    static Slot SlotOf(int fBoxes, int fMoves, int moves, int boxMoves) {
        const auto lane = [](std::uint32_t value, int at) {
            return static_cast<Slot>(value) << (32 * at);
        };
        return lane(static_cast<std::uint32_t>(fBoxes), 3) |
               lane(static_cast<std::uint32_t>(fMoves), 2) |
               lane(kLane - static_cast<std::uint32_t>(moves), 1) |
               lane(kLane - static_cast<std::uint32_t>(boxMoves), 0);
    }
    // The estimate's two parts, which a goal at the layer's estimate matches.
    static std::uint64_t EstimateOf(Slot slot) { return static_cast<std::uint64_t>(slot >> 64); }
    static int FBoxesOf(Slot slot) { return static_cast<int>(slot >> 96); }
    static int FMovesOf(Slot slot) {
        return static_cast<int>(static_cast<std::uint32_t>(slot >> 64));
    }
    static int MovesOf(Slot slot) {
        return static_cast<int>(kLane - static_cast<std::uint32_t>(slot >> 32));
    }
    static int BoxMovesOf(Slot slot) {
        return static_cast<int>(kLane - static_cast<std::uint32_t>(slot));
    }

    // Best first by f = cost so far + the bounds of RemainingBounds, which
    // are consistent: every position is expanded at most once, the first
    // time at its cheapest cost, and stored in the table only then, with
    // the letter of that cheapest way in. A child already expanded is left
    // out; one waiting in another layer waits twice, and its second copy
    // finds it stored. A goal is found among the children of a layer of
    // estimate f at cost f (its bound is 0), and no position waiting has an
    // estimate below f, so no cheaper solution is left.
    void SearchInformed(Key start) {
        bounds_.emplace(region_, layout_);
        boundsBytes_ = bounds_->Bytes();
        const Bound first = BoundOf(start);
        if (Hopeless(first)) {
            bounds_.reset();
            boundsBytes_ = 0;
            bound_ = kNoSolutionBound;
            table_.stored() = 1;
            exhausted_ = true;
            return;
        }
        // Only now: a start proven to lead nowhere needs no table.
        if (!AllocateTable()) {
            Halt(Stop::OutOfMemory);
            return;
        }
        bound_ = ForBoxes() ? first.boxMoves : first.moves;
        boxLane_ = static_cast<std::uint64_t>(BoxWeight());
        boundLane_ = static_cast<std::uint64_t>(BoundWeight());
        waiting_[SlotOf(BoxWeight() * first.boxMoves, BoundWeight() * first.moves, 0, 0)].Push(
            Packed(start, kStartTag));
        waitingEntries_ = 1;
        while (!waiting_.empty() && !Halted()) {
            const auto it = waiting_.begin();
            const Slot slot = it->first;
            frontier_.Clear();
            waitingBytes_ -= it->second.Bytes();
            frontier_.Take(it->second);
            waiting_.erase(it);
            waitingEntries_ -= frontier_.Size();
            slot_ = slot;
            for (int boxMove = 0; boxMove < 2; ++boxMove) {
                const int moves = MovesOf(slot) + 1;
                const int boxMoves = BoxMovesOf(slot) + boxMove;
                childSlot_[boxMove] =
                    SlotOf(BoxWeight() * boxMoves, moves, moves, BoxWeight() * boxMoves);
            }
            depth_ = ForBoxes() ? FBoxesOf(slot) : FMovesOf(slot);
            AllowMemos();
            ExpandLevel(
                frontier_, [this](Worker& w, const Child& child) { Queue(w, child); }, true);
            if (Halted()) return;
            frontier_.Clear();
            GatherWaiting();
        }
        if (!Halted()) exhausted_ = true;
    }

    // The bounds' memos grow with the search, up to a small share of all it
    // holds: a small search's memos would otherwise outweigh its positions.
    static constexpr std::uint64_t kMemoShare = 16;
    static constexpr std::uint64_t kLeastMemoBytes = std::uint64_t{8} << 10;
    void AllowMemos() {
        const std::uint64_t share = Memory() / kMemoShare / workers_.size();
        for (auto& w : workers_) w->memo.Allow(std::max(kLeastMemoBytes, share));
    }

    // Box moves count in the estimate only where they are the objective.
    int BoxWeight() const { return ForBoxes() ? 1 : 0; }
    // The quick search trusts the bound more than the cost so far: it goes
    // deep fast, and its first solution need not be the shortest.
    static constexpr int kQuickWeight = 3;
    bool Quick() const { return options_.objective == Objective::Any; }
    int BoundWeight() const { return Quick() ? kQuickWeight : 1; }

    bool ForBoxes() const { return options_.objective == Objective::Boxes; }

    Bound BoundOf(Key key) {
        Bound bound;
        moves_.Inspect(key, workers_[0]->content.data(),
                       [&](const Cells& cells, const std::uint8_t* content) {
                           bound = bounds_->Of(cells, content);
                       });
        return bound;
    }

    void Queue(Worker& w, const Child& child) {
        if (Halted() || Hopeless(child.bound)) return;
        if (Contains(child.key, child.home)) return;
        // The bound's two parts added to the estimate's lanes of the
        // child's slot, none of which it takes past 2^32.
        const std::uint64_t lanes =
            child.bound.boxMoves * boxLane_ << 32 | child.bound.moves * boundLane_;
        const int boxMove = child.boxMove ? 1 : 0;
        if (child.goal &&
            (Quick() || EstimateOf(childSlot_[boxMove]) + lanes == EstimateOf(slot_))) {
            Found(child.key, child.tag);
            return;
        }
        if (AtInformedLimit(w)) return;
        // On one worker the children join the layers waiting at once.
        const bool alone = !chunks_.Shared();
        Level<Entry>& level =
            WaitingLevel(w, alone ? waiting_ : w.waiting, childSlot_[boxMove], lanes, boxMove);
        if (!alone) {
            level.Push(Packed(child.key, child.tag));
            ++w.queued;
            return;
        }
        waitingBytes_ += level.Push(Packed(child.key, child.tag));
        ++waitingEntries_;
    }

    // Storing or queueing one more position would pass the limit: the
    // positions of the layer being expanded count once they are stored.
    bool AtInformedLimit(Worker& w) {
        const std::uint64_t limit = options_.limits.maxStates;
        if (limit == 0 || table_.Stored() + waitingEntries_ + w.stored + w.queued < limit) {
            return false;
        }
        Halt(Stop::States);
        return true;
    }

    // The layers last queued to are forgotten after each layer expanded,
    // before any layer waiting is taken out. Within the layer expanded, a
    // child's slot follows from whether it moved a box and from its bound,
    // its lanes: the layers are told apart by that, below 2^49, and the
    // slot itself is worked out only where the layer is not one of them.
    static Level<Entry>& WaitingLevel(Worker& w, std::map<Slot, Level<Entry>>& waiting,
                                      const Slot& base, std::uint64_t lanes, int boxMove) {
        const std::uint64_t added = lanes << 1 | static_cast<std::uint64_t>(boxMove);
        auto& [known, level] = w.recent[RecentIndex(added)];
        if (level != nullptr && known == added) return *level;
        // The map's nodes stay where they are until it is cleared.
        known = added;
        level = &waiting[base + (static_cast<Slot>(lanes) << 64)];
        return *level;
    }
    // The children of one layer differ in their bounds by a few, and in
    // whether they moved a box: the low bits of the moves' lane and the
    // flag tell most apart; the box moves' lane is folded in.
    static std::size_t RecentIndex(std::uint64_t added) {
        return static_cast<std::size_t>(added + 3 * (added >> 33)) % 16;
    }

    // The workers' children join the layers waiting.
    void GatherWaiting() {
        for (auto& w : workers_) {
            for (auto& [slot, level] : w->waiting) {
                waitingEntries_ += level.Size();
                Level<Entry>& joined = waiting_[slot];
                const std::size_t before = joined.Bytes();
                joined.Take(level);
                waitingBytes_ += joined.Bytes() - before;
            }
            w->waiting.clear();
            w->recent.fill({});
            w->queued = 0;
            w->bytes = HeldBytes(*w);
        }
    }

    // Stores each position of the piece that is not stored yet, then
    // expands those, handing their children on a batch late as ExpandAll
    // does, with the bounds of each child.
    template <typename Handle>
    void ExpandInformed(Worker& w, const Entry* entries, std::size_t count, const Handle& handle) {
        // A child waiting for its batch, as the blind search keeps it, and
        // its bounds: three words, where a whole child takes four and is
        // written a field at a time.
        struct Bounded {
            Pending pending;
            Bound bound;
        };
        std::array<std::array<Bounded, kBatch * DirectionCount>, 2> children;
        std::array<int, 2> filled{};
        int now = 0;
        auto drain = [&](int batch) {
            for (int i = 0; i < filled[batch]; ++i) {
                Child child = children[batch][i].pending.Unpacked();
                child.bound = children[batch][i].bound;
                handle(w, child);
            }
            filled[batch] = 0;
        };
        std::array<std::size_t, kBatch> homes;
        const RemainingBounds& bounds = *bounds_;
        // Positions of a layer that differ by the player alone often come
        // in a row: they share the boxes placed and w.parent.
        typename PositionMoves<Key>::Kept kept;
        for (std::size_t at = 0; at < count; at += kBatch) {
            const std::size_t end = std::min(count, at + kBatch);
            for (std::size_t i = at; i < end; ++i) {
                homes[i - at] = Table().Home(Format::KeyOf(entries[i].data()));
                Table().Prefetch(homes[i - at]);
            }
            drain(now ^ 1);
            std::uint64_t expanded = 0;
            for (std::size_t i = at; i < end && !Halted(); ++i) {
                const Entry& entry = entries[i];
                const Key key = Format::KeyOf(entry.data());
                const int tag = Format::TagOf(entry.data());
                if (AtInformedLimit(w) || !Insert(w, key, tag, homes[i - at])) continue;
                ++expanded;
                moves_.ExpandInTurn(
                    key, tag, w.content.data(), kept,
                    [&](const Cells& cells, const std::uint8_t* content) {
                        bounds.Prepare(cells, content, w.parent, &w.memo);
                    },
                    [&](Child child, const Cells& cells, const std::uint8_t* content) {
                        child.bound = child.boxMove
                                          ? bounds.AfterBoxMove(w.parent, cells, content, child.tag,
                                                                child.from, child.to, &w.memo)
                                          : bounds.AfterStep(w.parent, child.to);
                        if (Hopeless(child.bound)) return;
                        const std::size_t home = Table().Home(child.key);
                        Table().Prefetch(home);
                        children[now][filled[now]++] = {Pending::Of(child, home), child.bound};
                    });
            }
            w.expanded.store(w.expanded.load(std::memory_order_relaxed) + expanded,
                             std::memory_order_relaxed);
            now ^= 1;
        }
        moves_.Release(kept, w.content.data());
        drain(now ^ 1);
    }

    // Stores the positions box moves entered, those not stored yet joining
    // the level.
    void StoreEntries(const std::vector<Entry>& entries) {
        const auto store = [&](Worker& w, std::size_t at, std::size_t end) {
            for (std::size_t i = at; i < end && !Halted(); ++i) {
                const Key key = Format::KeyOf(entries[i].data());
                const int tag = Format::TagOf(entries[i].data());
                const std::size_t home = Table().Home(key);
                if (AtStateLimit(w, Child{.key = key, .home = home})) return;
                if (Insert(w, key, tag, home) || tag == kStartTag) w.next.Push(entries[i]);
            }
        };
        RunChunks(entries.size(), entries.size(), 1, store);
    }

    template <typename Handle>
    void ExpandLevel(Level<Entry>& frontier, const Handle& handle, bool informed = false) {
        constexpr std::size_t kChunk = ChunkRunner<Format, TableKind>::kChunk;
        const auto expand = [&](Worker& w, std::size_t at, std::size_t) {
            const std::span<const Entry> piece = frontier.Piece(at / kChunk, kChunk);
            if (informed) {
                ExpandInformed(w, piece.data(), piece.size(), handle);
            } else {
                ExpandAll(w, piece.data(), piece.size(), handle);
            }
            if (!Halted()) frontier.Done(at / kChunk, kChunk);
        };
        // The informed search stores the positions it expands, not their
        // children.
        RunChunks(frontier.Pieces(kChunk) * kChunk, frontier.Size(), informed ? 1 : DirectionCount,
                  expand);
    }

    // The body over chunks of [0, count), `entries` of them positions each
    // storing at most `stores`, on the workers; each worker's bytes are
    // counted after each chunk, and the limits looked at after about a
    // chunk's positions, however small the levels are (the informed
    // search's may hold a single position).
    template <typename Body>
    void RunChunks(std::size_t count, std::size_t entries, std::size_t stores, const Body& body) {
        const std::size_t perChunk = std::min(entries, ChunkRunner<Format, TableKind>::kChunk);
        chunks_.Run(
            count, entries, stores,
            [&](int id, std::size_t at, std::size_t end) {
                Worker& w = *workers_[static_cast<std::size_t>(id)];
                w.stored = 0;
                body(w, at, end);
                return w.stored;
            },
            [&](int id) {
                Worker& w = *workers_[static_cast<std::size_t>(id)];
                w.bytes = w.next.Bytes() + HeldBytes(w) + WaitingBytes(w);
                if (id != 0) return;
                sinceCheck_ += perChunk;
                if (sinceCheck_ < ChunkRunner<Format, TableKind>::kChunk) return;
                sinceCheck_ = 0;
                CheckLimits();
            });
    }

    // A child of the blind search waiting for its batch to be stored: the
    // fields it needs in two words, written and read a word at a time, so
    // that no read waits for narrower writes to reach the cache.
    struct Pending {
        Key key;
        std::uint64_t homeAndFlags;  // the home, then the tag and two flags in the low byte

        static constexpr int kFlagBits = 8;
        static constexpr std::uint64_t kBoxMove = 1 << 4;
        static constexpr std::uint64_t kGoal = 1 << 5;
        static Pending Of(const Child& child, std::size_t home) {
            return {child.key, (static_cast<std::uint64_t>(home) << kFlagBits) | child.tag |
                                   (child.boxMove ? kBoxMove : 0) | (child.goal ? kGoal : 0)};
        }
        Child Unpacked() const {
            return {.key = key,
                    .home = static_cast<std::size_t>(homeAndFlags >> kFlagBits),
                    .tag = static_cast<std::uint8_t>(homeAndFlags & 0xf),
                    .boxMove = (homeAndFlags & kBoxMove) != 0,
                    .goal = (homeAndFlags & kGoal) != 0};
        }
    };

    // Expands the positions a batch at a time and hands their children on
    // one batch late, so that the table's lines asked for are there by then.
    template <typename Handle>
    void ExpandAll(Worker& w, const Entry* entries, std::size_t count, const Handle& handle) {
        std::array<std::array<Pending, kBatch * DirectionCount>, 2> children;
        std::array<int, 2> filled{};
        int now = 0;
        auto drain = [&](int batch) {
            for (int i = 0; i < filled[batch]; ++i) handle(w, children[batch][i].Unpacked());
            filled[batch] = 0;
        };
        // About half the positions of a level follow one with the same boxes.
        typename PositionMoves<Key>::Kept kept;
        for (std::size_t at = 0; at < count; at += kBatch) {
            const std::size_t end = std::min(count, at + kBatch);
            for (std::size_t i = at; i < end; ++i) {
                const Entry& entry = entries[i];
                moves_.ExpandInTurn(
                    Format::KeyOf(entry.data()), Format::TagOf(entry.data()), w.content.data(),
                    kept, [](const Cells&, const std::uint8_t*) {},
                    [&](const Child& child, const Cells&, const std::uint8_t*) {
                        const std::size_t home = Table().Home(child.key);
                        Table().Prefetch(home);
                        children[now][filled[now]++] = Pending::Of(child, home);
                    });
            }
            w.expanded.store(w.expanded.load(std::memory_order_relaxed) + (end - at),
                             std::memory_order_relaxed);
            drain(now ^ 1);
            now ^= 1;
        }
        moves_.Release(kept, w.content.data());
        drain(now ^ 1);
    }

    // The workers' new positions become the frontier, their blocks as
    // they are.
    void Gather(Level<Entry>& frontier, bool append = false) {
        if (!append) frontier.Clear();
        for (auto& w : workers_) {
            frontier.Take(w->next);
            w->bytes = HeldBytes(*w);
        }
    }

    // A worker's memory beyond its levels.
    static std::size_t HeldBytes(const Worker& w) {
        return w.content.size() + w.entered.capacity() * sizeof(Entry) + w.memo.Bytes();
    }

    static std::size_t WaitingBytes(const Worker& w) {
        std::size_t bytes = 0;
        for (const auto& [slot, level] : w.waiting) bytes += level.Bytes();
        return bytes;
    }

    bool Insert(Worker& w, Key key, int tag, std::size_t home) {
        const bool stored = chunks_.Shared() ? Table().InsertShared(key, tag, home)
                                             : Table().Insert(key, tag, home);
        w.stored += stored ? 1 : 0;
        return stored;
    }

    static Entry Packed(Key key, int tag) {
        Entry entry;
        Format::Store(entry.data(), key, tag);
        return entry;
    }

    bool Contains(Key key, std::size_t home) const { return Table().ContainsShared(key, home); }

    // Storing one more position would pass the limit: the search stops
    // rather than store it.
    bool AtStateLimit(Worker& w, const Child& child) {
        const std::uint64_t limit = options_.limits.maxStates;
        if (limit == 0 || table_.stored().load(std::memory_order_relaxed) + w.stored < limit) {
            return false;
        }
        if (!Contains(child.key, child.home)) Halt(Stop::States);
        return true;
    }

    void Found(Key key, int tag) {
        std::lock_guard lock(foundMutex_);
        if (!found_) {
            goalKey_ = key;
            goalTag_ = tag;
            found_ = true;
        }
        halted_ = true;
    }

    void Halt(Stop stop) override {
        int none = static_cast<int>(Stop::None);
        stop_.compare_exchange_strong(none, static_cast<int>(stop));
        halted_ = true;
    }

    bool Halted() const override { return halted_.load(std::memory_order_relaxed); }

    std::uint64_t MemoryBesidesTable() const override {
        std::uint64_t bytes =
            frontier_.Bytes() + pendingEntries_ * sizeof(Entry) + waitingBytes_ + boundsBytes_;
        for (const auto& w : workers_) bytes += w->bytes.load(std::memory_order_relaxed);
        return bytes;
    }
    std::uint64_t Memory() const { return Table().Bytes() + MemoryBesidesTable(); }
    std::uint64_t MemoryBudget() const override { return clock_.MemoryBudget(); }

    void NotePeak(std::uint64_t bytes) override { peakMemory_ = std::max(peakMemory_, bytes); }

    Progress CurrentProgress() {
        const std::uint64_t memory = Memory();
        NotePeak(memory);
        Progress progress{.states = table_.Stored() + waitingEntries_,
                          .depth = depth_,
                          .bound = bound_,
                          .memoryBytes = memory,
                          .peakMemoryBytes = peakMemory_,
                          .tableMoves = table_.MovedEntries(),
                          .tableGrowthSeconds = table_.GrowthSeconds()};
        for (const auto& w : workers_) progress.expanded += w->expanded.load();
        return progress;
    }

    // The clock, the limits and the progress report, on the calling thread.
    void CheckLimits() override {
        const Stop stop = clock_.Check(CurrentProgress());
        if (stop != Stop::None && !found_) Halt(stop);
    }

    using TableType = TableKind;
    TableType& Table() { return table_.table(); }
    const TableType& Table() const { return table_.table(); }

    bool AllocateTable() { return table_.Allocate(ReservedSlots(), KeyCount(layout_)); }

    // As many slots as the memory allowed could ever hold.
    std::size_t ReservedSlots() const {
        const std::uint64_t bytes =
            std::min<std::uint64_t>(clock_.MemoryBudget(), ReservableBytes());
        return static_cast<std::size_t>(bytes / Table().BytesFor(1));
    }

    // The letters from the start to the goal, following each position's tag.
    std::string Path() {
        std::string letters;
        Key key = goalKey_;
        int tag = goalTag_;
        while (tag != kStartTag) {
            if (tag < 0 || tag >= kStartTag || letters.size() > table_.Stored()) return {};
            letters.push_back(kMoveLetters[tag / DirectionCount][tag % DirectionCount]);
            key = moves_.Undo(key, tag, workers_[0]->content.data());
            tag = Table().Find(key);
        }
        std::reverse(letters.begin(), letters.end());
        return letters;
    }

    SolveResult Finish(Stop stop) {
        SolveResult result;
        result.explored = CurrentProgress();
        if (found_) {
            result.outcome = Outcome::Solved;
            result.optimal = !(Quick() && options_.order == SearchOrder::Informed);
            result.solution = Path();
        } else if (exhausted_) {
            result.outcome = Outcome::Unsolvable;
        } else {
            result.outcome = Outcome::Limit;
            result.stop = stop;
        }
        return result;
    }

    const Region& region_;
    const Layout& layout_;
    const PositionMoves<Key> moves_;
    std::optional<RemainingBounds> bounds_;
    std::size_t boundsBytes_ = 0;           // of the tables bounds_ reads
    std::map<Slot, Level<Entry>> waiting_;  // the informed search's layers to come
    std::uint64_t waitingEntries_ = 0;
    std::uint64_t waitingBytes_ = 0;
    Slot slot_{};  // the layer being expanded
    // Its children's slots with no bound yet, after a step and after a box move.
    std::array<Slot, 2> childSlot_{};
    // What a bound's box moves and moves are weighed by in a slot's lanes.
    std::uint64_t boxLane_ = 0;
    std::uint64_t boundLane_ = 1;
    int bound_ = 0;
    const SolveOptions& options_;
    SearchClock& clock_;
    WorkerPool pool_;
    std::vector<std::unique_ptr<Worker>> workers_;
    GrowingTable<Format, TableKind> table_;
    ChunkRunner<Format, TableKind> chunks_;
    std::size_t pendingEntries_ = 0;
    std::size_t sinceCheck_ = 0;  // positions worked on since the limits were looked at
    Level<Entry> frontier_;       // the level being expanded
    std::uint64_t peakMemory_ = 0;
    int depth_ = 0;
    std::atomic<bool> halted_{false};
    std::atomic<int> stop_{static_cast<int>(Stop::None)};
    bool exhausted_ = false;
    std::mutex foundMutex_;
    std::atomic<bool> found_{false};
    Key goalKey_{};
    int goalTag_ = kStartTag;
};

}  // namespace

bool FitsFastSearch(const Layout& layout) { return FitsFormat<TwoWords>(layout); }

bool FitsOneWord(const Layout& layout) { return FitsFormat<OneWord>(layout); }

SolveResult FastSearch(const Region& region, const Layout& layout, const DeadBoxes& dead,
                       const SolveOptions& options, SearchClock& clock) {
    if (FitsFormat<OneWord>(layout)) {
        // The informed searches, whose tables stay small and which probe
        // more often for each position stored, keep whole words, which cost
        // them fewer steps than six-byte slots would save.
        if (options.order == SearchOrder::Informed) {
            return Search<OneWord, PositionTable<OneWord>>(region, layout, dead, options, clock)
                .Run();
        }
        return Search<OneWord>(region, layout, dead, options, clock).Run();
    }
    // One word a position where the first table is small beside the memory
    // allowed.
    const Uint128 keys = KeyCount(layout);
    if (QuotientTable::Fits(keys) && QuotientTable::FewestBytes(keys) <= clock.MemoryBudget() / 8) {
        return Search<QuotientWords>(region, layout, dead, options, clock).Run();
    }
    return Search<TwoWords>(region, layout, dead, options, clock).Run();
}

}  // namespace kelvarin::solver
