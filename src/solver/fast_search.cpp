#include "solver/fast_search.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/move_kind.h"
#include "solver/fast_divide.h"
#include "solver/key_format.h"
#include "solver/move_table.h"
#include "solver/position_table.h"

namespace kelvarin::solver {
namespace {

constexpr int kMaxFields = 96;
constexpr double kMaxLoad = 0.8;
constexpr std::size_t kInitialSlots = 64;
constexpr std::size_t kChunk = 1024;  // positions expanded between two looks at the clock
constexpr std::size_t kBatch = 16;    // positions expanded before their children are stored

// The number of keys of the layout, or 0 when it needs more than 128 bits.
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

using Cells = std::array<std::uint16_t, kMaxFields>;

template <class Format>
class Search {
  public:
    using Key = typename Format::Key;
    using Entry = std::array<std::uint64_t, Format::kWords>;

    Search(const Region& region, const Layout& layout, const SolveOptions& options,
           SearchClock& clock)
        : region_(region),
          layout_(layout),
          options_(options),
          clock_(clock),
          moves_(Moves()),
          content_(static_cast<std::size_t>(region.Size()), 0) {
        for (int f = 0; f < layout.fields; ++f) divide_[f] = FastDivide(layout.radix[f]);
        for (int f = 1; f < layout.fields; ++f) {
            const int kind = layout.kindOf[f];
            addend_[f] = static_cast<std::uint8_t>(
                IsSmallKind(kind) ? BoxKeyOfKind(kind) : BoxKeyOfKind(kind) * kBoxKeys);
        }
    }

    SolveResult Run() {
        if (!table_.Allocate(kInitialSlots)) return Stopped(Stop::Memory);
        Cells start{};
        std::copy(layout_.start.begin(), layout_.start.end(), start.begin());
        const Key startKey = Encode(start);
        table_.Insert(startKey, kStartTag, table_.Home(startKey));
        if (options_.objective == Objective::Moves) {
            SearchMoves(startKey);
        } else {
            SearchBoxes(startKey);
        }
        return Finish();
    }

  private:
    struct Child {
        Key key;
        std::size_t home;
        std::uint8_t tag;
        bool boxMove;
        bool goal;
    };

    // Breadth first by letters: every position is stored when first reached.
    void SearchMoves(Key startKey) {
        std::vector<Key> frontier{startKey};
        std::vector<Key> next;
        while (!frontier.empty() && !Over()) {
            next.clear();
            for (std::size_t at = 0; at < frontier.size() && !Over() && !found_; at += kChunk) {
                const std::size_t end = std::min(frontier.size(), at + kChunk);
                if (!Reserve(4 * (end - at))) break;
                ExpandAll(frontier.data() + at, end - at, [&](const Child& child) {
                    if (found_ || Over() || AtStateLimit(child)) return;
                    if (!table_.Insert(child.key, child.tag, child.home)) return;
                    if (child.goal) Found(child.key, child.tag);
                    next.push_back(child.key);
                });
                Look(frontier, next);
            }
            if (found_) return;
            ++depth_;
            frontier.swap(next);
        }
        if (!Over()) exhausted_ = true;
    }

    // Box moves first, then letters: each box-move layer is a breadth-first
    // search by letters from the positions its box moves entered, which wait
    // by letters until their turn and are stored only then, so that the
    // cheapest way to a position is the one kept.
    void SearchBoxes(Key startKey) {
        std::map<int, std::vector<Entry>> entering;
        std::map<int, std::vector<Entry>> enteringNext;
        Entry start;
        Format::Store(start.data(), startKey, kStartTag);
        entering[0].push_back(start);
        std::vector<Key> frontier;
        std::vector<Key> next;
        for (; !entering.empty() && !Over(); ++depth_) {
            int letters = entering.begin()->first;
            frontier.clear();
            while (!Over()) {
                if (auto it = entering.find(letters); it != entering.end()) {
                    if (!Reserve(it->second.size())) break;
                    pendingEntries_ -= it->second.size();
                    for (const Entry& entry : it->second) {
                        const Key key = Format::KeyOf(entry.data());
                        if (Over()) break;
                        if (AtStateLimit(Child{.key = key, .home = table_.Home(key)})) break;
                        if (table_.Insert(key, Format::TagOf(entry.data()), table_.Home(key)) ||
                            Format::TagOf(entry.data()) == kStartTag) {
                            frontier.push_back(key);
                        }
                    }
                    entering.erase(it);
                }
                if (frontier.empty()) {
                    if (entering.empty()) break;
                    letters = entering.begin()->first;
                    continue;
                }
                next.clear();
                std::vector<Entry>& entered = enteringNext[letters + 1];
                for (std::size_t at = 0; at < frontier.size() && !Over() && !found_; at += kChunk) {
                    const std::size_t end = std::min(frontier.size(), at + kChunk);
                    if (!Reserve(4 * (end - at))) break;
                    ExpandAll(frontier.data() + at, end - at, [&](const Child& child) {
                        if (Over()) return;
                        if (!child.boxMove) {
                            if (AtStateLimit(child)) return;
                            if (table_.Insert(child.key, child.tag, child.home)) {
                                next.push_back(child.key);
                            }
                            return;
                        }
                        if (table_.Find(child.key) >= 0) return;
                        if (child.goal && !found_) Found(child.key, child.tag);
                        Entry entry;
                        Format::Store(entry.data(), child.key, child.tag);
                        entered.push_back(entry);
                        ++pendingEntries_;
                    });
                    Look(frontier, next);
                }
                if (entered.empty()) enteringNext.erase(letters + 1);
                if (found_) return;
                frontier.swap(next);
                ++letters;
            }
            entering.swap(enteringNext);
            enteringNext.clear();
        }
        if (!Over()) exhausted_ = true;
    }

    // Expands the positions a batch at a time and hands their children on
    // one batch late, so that the table's lines asked for are there by then.
    template <typename Handle>
    void ExpandAll(const Key* keys, std::size_t count, Handle&& handle) {
        std::array<std::array<Child, kBatch * DirectionCount>, 2> children;
        std::array<int, 2> filled{};
        int now = 0;
        auto drain = [&](int batch) {
            for (int i = 0; i < filled[batch]; ++i) handle(children[batch][i]);
            filled[batch] = 0;
        };
        for (std::size_t at = 0; at < count; at += kBatch) {
            const std::size_t end = std::min(count, at + kBatch);
            for (std::size_t i = at; i < end; ++i) {
                Expand(keys[i], [&](const Child& child) {
                    table_.Prefetch(child.home);
                    children[now][filled[now]++] = child;
                });
            }
            drain(now ^ 1);
            now ^= 1;
        }
        drain(now ^ 1);
    }

    // The children of a stored position through the four directions.
    template <typename Visit>
    void Expand(Key key, Visit&& visit) {
        Cells cells;
        Decode(key, cells);
        Place(cells);
        int unplaced = layout_.staticStrays;
        for (int f = layout_.first[kFirstSmallKind + 4]; f < layout_.fields; ++f) {
            unplaced += MarkedKey(LargeKeyOf(content_[cells[f]])) ? 0 : 1;
        }
        const int p = cells[0];
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[p][d];
            if (q == kNoCell) continue;
            const int from = content_[p];
            const int to = content_[q];
            Child child{};
            switch (moves_[d][from][to]) {
                case Carries::Refused:
                    continue;
                case Carries::Nothing:
                    child.key = key - static_cast<Key>(p) + static_cast<Key>(q);
                    child.tag = static_cast<std::uint8_t>(d);
                    break;
                case Carries::SmallBox: {
                    Cells moved = cells;
                    moved[0] = static_cast<std::uint16_t>(q);
                    const int kind = kFirstSmallKind + SmallKeyOf(from) - 1;
                    MoveBox(moved, kind, p, q);
                    child.key = Encode(moved);
                    child.tag = static_cast<std::uint8_t>(DirectionCount + d);
                    child.boxMove = true;
                    if (IsMarkedSmallKind(kind)) {
                        const int left = MarkedKey(LargeKeyOf(from)) ? 0 : 1;
                        const int entered = MarkedKey(LargeKeyOf(to)) ? 0 : 1;
                        child.goal = unplaced - left + entered == 0;
                    }
                    break;
                }
                case Carries::LargeBox: {
                    Cells moved = cells;
                    moved[0] = static_cast<std::uint16_t>(q);
                    MoveBox(moved, LargeKeyOf(from) - 1, p, q);
                    if (SmallKeyOf(from) != 0) {
                        MoveBox(moved, kFirstSmallKind + SmallKeyOf(from) - 1, p, q);
                    }
                    child.key = Encode(moved);
                    child.tag = static_cast<std::uint8_t>(2 * DirectionCount + d);
                    child.boxMove = true;
                    break;
                }
            }
            child.home = table_.Home(child.key);
            visit(child);
        }
        Clear(cells);
        ++expanded_;
    }

    // The position before the move of the tag, which led to this one.
    Key Undo(Key key, int tag) {
        Cells cells;
        Decode(key, cells);
        const int q = cells[0];
        const Move move{static_cast<MoveKind>(tag / DirectionCount),
                        static_cast<Direction>(tag % DirectionCount)};
        const int p = region_.next[q][move.direction ^ 1];
        Place(cells);
        const int there = content_[q];
        Clear(cells);
        cells[0] = static_cast<std::uint16_t>(p);
        if (move.kind == MoveKind::SmallBoxMove) {
            MoveBox(cells, kFirstSmallKind + SmallKeyOf(there) - 1, q, p);
        } else if (move.kind == MoveKind::LargeBoxMove) {
            MoveBox(cells, LargeKeyOf(there) - 1, q, p);
            if (SmallKeyOf(there) != 0)
                MoveBox(cells, kFirstSmallKind + SmallKeyOf(there) - 1, q, p);
        }
        return Encode(cells);
    }

    // The letters from the start to the goal, following each position's tag.
    std::string Path() {
        std::string letters;
        Key key = goalKey_;
        int tag = goalTag_;
        while (tag != kStartTag) {
            if (tag < 0 || tag >= kStartTag || letters.size() > table_.Count()) return {};
            letters.push_back(kMoveLetters[tag / DirectionCount][tag % DirectionCount]);
            key = Undo(key, tag);
            tag = table_.Find(key);
        }
        std::reverse(letters.begin(), letters.end());
        return letters;
    }

    void MoveBox(Cells& cells, int kind, int from, int to) const {
        const int first = layout_.first[kind];
        const int last = layout_.first[kind + 1] - 1;
        int i = first;
        while (cells[i] != from) ++i;
        cells[i] = static_cast<std::uint16_t>(to);
        while (i > first && cells[i - 1] > cells[i]) {
            std::swap(cells[i - 1], cells[i]);
            --i;
        }
        while (i < last && cells[i + 1] < cells[i]) {
            std::swap(cells[i + 1], cells[i]);
            ++i;
        }
    }

    Key Encode(const Cells& cells) const {
        Key key = 0;
        for (int f = layout_.fields - 1; f > 0; --f) {
            key = key * layout_.radix[f] +
                  static_cast<Key>(layout_.digitOfCell[layout_.kindOf[f]][cells[f]]);
        }
        return key * layout_.radix[0] + cells[0];
    }

    void Decode(Key key, Cells& cells) const {
        for (int f = 0; f < layout_.fields; ++f) {
            const Key rest = Quotient(key, f);
            const auto digit = static_cast<std::size_t>(key - rest * layout_.radix[f]);
            key = rest;
            cells[f] = f == 0 ? static_cast<std::uint16_t>(digit)
                              : layout_.cellOfDigit[layout_.kindOf[f]][digit];
        }
    }

    Key Quotient(Key key, int f) const {
        if constexpr (Format::kWords == 1) {
            return divide_[f].Divide(key);
        } else {
            return key / layout_.radix[f];
        }
    }

    void Place(const Cells& cells) {
        for (int f = 1; f < layout_.fields; ++f) content_[cells[f]] += addend_[f];
    }
    void Clear(const Cells& cells) {
        for (int f = 1; f < layout_.fields; ++f) content_[cells[f]] = 0;
    }

    void Found(Key key, int tag) {
        found_ = true;
        goalKey_ = key;
        goalTag_ = tag;
    }

    bool Over() const { return stop_ != Stop::None; }

    // Storing one more position would pass the limit: the search stops
    // rather than store it.
    bool AtStateLimit(const Child& child) {
        const std::uint64_t limit = options_.limits.maxStates;
        if (limit == 0 || table_.Count() < limit) return false;
        if (table_.Find(child.key) < 0) stop_ = Stop::States;
        return true;
    }

    std::uint64_t Memory(std::size_t frontierBytes) const { return table_.Bytes() + frontierBytes; }

    // Room in the table for this many more positions, grown when needed.
    bool Reserve(std::size_t more) {
        const auto wanted = static_cast<std::size_t>((table_.Count() + more) / kMaxLoad) + 1;
        if (wanted <= table_.Capacity()) return true;
        const std::size_t slots = std::max(wanted, table_.Capacity() + table_.Capacity() / 2);
        if (Memory(frontierBytes_) + PositionTable<Format>::BytesFor(slots) >
            clock_.MemoryBudget()) {
            stop_ = Stop::Memory;
            return false;
        }
        PositionTable<Format> bigger;
        if (!bigger.Allocate(slots)) {
            stop_ = Stop::Memory;
            return false;
        }
        table_.CopyInto(bigger, 0, table_.Capacity(), false);
        table_.Swap(bigger);
        return true;
    }

    // The clock, the limits and the progress report, between two chunks.
    void Look(const std::vector<Key>& frontier, const std::vector<Key>& next) {
        frontierBytes_ =
            (frontier.capacity() + next.capacity()) * sizeof(Key) + pendingEntries_ * sizeof(Entry);
        Progress progress{.states = table_.Count(),
                          .expanded = expanded_,
                          .depth = depth_,
                          .memoryBytes = Memory(frontierBytes_)};
        const Stop stop = clock_.Check(progress);
        if (stop != Stop::None && !found_) stop_ = stop;
    }

    SolveResult Stopped(Stop stop) {
        stop_ = stop;
        return Finish();
    }

    SolveResult Finish() {
        SolveResult result;
        result.explored = Progress{.states = table_.Count(),
                                   .expanded = expanded_,
                                   .depth = depth_,
                                   .memoryBytes = Memory(frontierBytes_)};
        if (found_) {
            result.outcome = Outcome::Solved;
            result.solution = Path();
        } else if (exhausted_) {
            result.outcome = Outcome::Unsolvable;
        } else {
            result.outcome = Outcome::Limit;
            result.stop = stop_;
        }
        return result;
    }

    const Region& region_;
    const Layout& layout_;
    const SolveOptions& options_;
    SearchClock& clock_;
    const MoveTable& moves_;
    std::array<std::uint8_t, kMaxFields> addend_{};
    std::array<FastDivide, kMaxFields> divide_{};
    std::vector<std::uint8_t> content_;  // what each cell holds, while a position is looked at
    PositionTable<Format> table_;
    std::size_t frontierBytes_ = 0;
    std::size_t pendingEntries_ = 0;
    std::uint64_t expanded_ = 0;
    int depth_ = 0;
    Stop stop_ = Stop::None;
    bool exhausted_ = false;
    bool found_ = false;
    Key goalKey_{};
    int goalTag_ = kStartTag;
};

}  // namespace

bool FitsFastSearch(const Layout& layout) { return FitsFormat<TwoWords>(layout); }

SolveResult FastSearch(const Region& region, const Layout& layout, const SolveOptions& options,
                       SearchClock& clock) {
    if (FitsFormat<OneWord>(layout)) return Search<OneWord>(region, layout, options, clock).Run();
    return Search<TwoWords>(region, layout, options, clock).Run();
}

}  // namespace kelvarin::solver
