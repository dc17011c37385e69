#include "rating/configurations.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

#include "model/cell_content.h"
#include "model/completion.h"

namespace kelvarin::rating {
namespace {

using solver::Carries;
using solver::kBoxKeys;
using solver::kFirstMarkedSmallKind;
using solver::KindOf;
using solver::KindOfBoxKey;
using solver::LargeKeyOf;
using solver::SmallKeyOf;

constexpr std::uint32_t kEmptySlot = UINT32_MAX;
// Limits and progress are looked at after this many configurations.
constexpr std::uint32_t kCheckEvery = 256;
constexpr double kProgressInterval = 0.1;

}  // namespace

Configurations::Configurations(const GameState& start)
    : region_(solver::FindRegion(start)),
      layout_(solver::MakeLayout(start, region_)),
      table_(solver::Moves()) {
    noPlayer_ = region_.playerCell == solver::kNoCell;
    fields_ = noPlayer_ ? 1 : layout_.fields;
    addend_.assign(static_cast<std::size_t>(fields_), 0);
    for (int f = 1; f < fields_; ++f) {
        const int kind = layout_.kindOf[static_cast<std::size_t>(f)];
        addend_[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(
            solver::IsSmallKind(kind) ? solver::BoxKeyOfKind(kind)
                                      : solver::BoxKeyOfKind(kind) * kBoxKeys);
    }
    content_.assign(static_cast<std::size_t>(region_.Size()), 0);
    mark_.assign(static_cast<std::size_t>(region_.Size()), 0);
    slots_.assign(1024, kEmptySlot);
    if (noPlayer_) {
        // Nothing ever moves: the start is the one configuration.
        keys_.push_back(0);
        slots_[Hash(keys_.data()) & (slots_.size() - 1)] = 0;
    }
    if (noPlayer_) solvedWithoutPlayer_ = kelvarin::IsSolved(start) == 1;
}

std::uint64_t Configurations::Hash(const std::uint16_t* key) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
    for (int f = 0; f < fields_; ++f) {
        hash = (hash ^ key[f]) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
}

void Configurations::Grow() {
    slots_.assign(slots_.size() * 2, kEmptySlot);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t id = 0; id < Count(); ++id) {
        std::size_t slot = Hash(Key(id)) & mask;
        while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
        slots_[slot] = id;
    }
}

std::uint32_t Configurations::Lookup(const Cells& cells) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(cells.data()) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t id = slots_[slot];
        if (id == kEmptySlot) return None;
        if (std::memcmp(Key(id), cells.data(), sizeof(std::uint16_t) * cells.size()) == 0)
            return id;
    }
}

std::uint32_t Configurations::Insert(const Cells& cells) {
    if (2 * (static_cast<std::size_t>(Count()) + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(cells.data()) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t id = slots_[slot];
        if (id == kEmptySlot) {
            slots_[slot] = Count();
            keys_.insert(keys_.end(), cells.begin(), cells.end());
            return slots_[slot];
        }
        if (std::memcmp(Key(id), cells.data(), sizeof(std::uint16_t) * cells.size()) == 0)
            return id;
    }
}

void Configurations::Place(const Cells& cells) {
    for (int f = 1; f < fields_; ++f)
        content_[cells[static_cast<std::size_t>(f)]] += addend_[static_cast<std::size_t>(f)];
}

void Configurations::Clear(const Cells& cells) {
    for (int f = 1; f < fields_; ++f) content_[cells[static_cast<std::size_t>(f)]] = 0;
}

bool Configurations::Unplaced(const Cells& cells) const {
    if (layout_.staticStrays > 0) return true;
    for (int f = layout_.first[kFirstMarkedSmallKind]; f < fields_; ++f) {
        if (!IsMarkedBoxKey(LargeKeyOf(content_[cells[static_cast<std::size_t>(f)]]))) return true;
    }
    return false;
}

int Configurations::LeastCellOfArea(int from) {
    ++flood_;
    area_.clear();
    area_.push_back(static_cast<std::uint16_t>(from));
    mark_[static_cast<std::size_t>(from)] = flood_;
    int least = from;
    for (std::size_t i = 0; i < area_.size(); ++i) {
        const int p = area_[i];
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            if (q == solver::kNoCell || mark_[static_cast<std::size_t>(q)] == flood_) continue;
            if (table_[d][content_[static_cast<std::size_t>(p)]]
                      [content_[static_cast<std::size_t>(q)]] != Carries::Nothing) {
                continue;
            }
            mark_[static_cast<std::size_t>(q)] = flood_;
            area_.push_back(static_cast<std::uint16_t>(q));
            least = std::min(least, q);
        }
    }
    return least;
}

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

std::uint8_t Configurations::ApplyCarry(Cells& cells, const Carry& carry) {
    const auto p = static_cast<std::size_t>(carry.from);
    const auto q = static_cast<std::size_t>(carry.to);
    const int from = content_[p];
    const int to = content_[q];
    cells[0] = static_cast<std::uint16_t>(carry.to);
    std::uint8_t flags = 0;
    if (carry.carries == Carries::SmallBox) {
        const int small = SmallKeyOf(from);
        MoveBox(cells, KindOfBoxKey(small, true), carry.from, carry.to);
        if (!IsMarkedBoxKey(small)) flags |= CarriesPlainBox;
        if (LargeKeyOf(to) != 0) flags |= EntersLargeBox;
        if (LargeKeyOf(from) != 0) flags |= LeavesLargeBox;
        content_[p] = static_cast<std::uint8_t>(from - small);
        content_[q] = static_cast<std::uint8_t>(to + small);
    } else {
        MoveBox(cells, KindOfBoxKey(LargeKeyOf(from), false), carry.from, carry.to);
        if (SmallKeyOf(from) != 0)
            MoveBox(cells, KindOfBoxKey(SmallKeyOf(from), true), carry.from, carry.to);
        if (!IsMarkedBoxKey(LargeKeyOf(from))) flags |= CarriesPlainBox;
        content_[p] = 0;
        content_[q] = static_cast<std::uint8_t>(from);
    }
    return flags;
}

void Configurations::UndoCarry(const Carry& carry, std::uint8_t fromContent,
                               std::uint8_t toContent) {
    content_[static_cast<std::size_t>(carry.from)] = fromContent;
    content_[static_cast<std::size_t>(carry.to)] = toContent;
}

void Configurations::Expand(std::uint32_t id) {
    Cells cells(Key(id), Key(id) + fields_);
    Place(cells);
    solved_.push_back(Unplaced(cells) ? 0 : 1);
    // The area first: the floods of the carries' results reuse its marks.
    LeastCellOfArea(cells[0]);
    carries_.clear();
    for (const std::uint16_t p : area_) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int q = region_.next[p][static_cast<std::size_t>(d)];
            if (q == solver::kNoCell) continue;
            const Carries carries = table_[d][content_[p]][content_[static_cast<std::size_t>(q)]];
            if (carries == Carries::SmallBox || carries == Carries::LargeBox)
                carries_.push_back({p, q, carries});
        }
    }
    for (const Carry& carry : carries_) {
        const std::uint8_t fromContent = content_[static_cast<std::size_t>(carry.from)];
        const std::uint8_t toContent = content_[static_cast<std::size_t>(carry.to)];
        Cells child = cells;
        const std::uint8_t flags = ApplyCarry(child, carry);
        child[0] = static_cast<std::uint16_t>(LeastCellOfArea(carry.to));
        UndoCarry(carry, fromContent, toContent);
        moveTo_.push_back(Insert(child));
        moveFlags_.push_back(flags);
    }
    Clear(cells);
    firstMove_.push_back(static_cast<std::uint32_t>(moveTo_.size()));
}

template <typename T>
std::uint64_t BytesOf(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

std::uint64_t Configurations::MemoryBytes() const {
    return BytesOf(keys_) + BytesOf(slots_) + BytesOf(solved_) + BytesOf(firstMove_) +
           BytesOf(moveTo_) + BytesOf(moveFlags_) + BytesOf(distance_);
}

std::uint64_t Configurations::MemoryOnGrowth() const {
    // A vector that grows holds its old block and one twice as large at once.
    const std::uint64_t largest = std::max({BytesOf(keys_), BytesOf(slots_), BytesOf(firstMove_),
                                            BytesOf(moveTo_), BytesOf(moveFlags_)});
    return MemoryBytes() + 2 * largest;
}

solver::Stop Configurations::Explore(const ExploreControl& control) {
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    solver::Progress progress;
    double reportedAt = 0;
    firstMove_.assign(1, 0);
    if (noPlayer_) {
        solved_.push_back(solvedWithoutPlayer_ ? 1 : 0);
        firstMove_.push_back(0);
        MeasureDistances(0);
        return solver::Stop::None;
    }
    Cells start(layout_.start.begin(), layout_.start.end());
    Place(start);
    start[0] = static_cast<std::uint16_t>(LeastCellOfArea(start[0]));
    Clear(start);
    Insert(start);
    std::uint32_t layerEnd = 1;
    const solver::Limits& limits = control.limits;
    for (std::uint32_t id = 0; id < Count(); ++id) {
        if (id == layerEnd) {
            ++progress.depth;
            layerEnd = Count();
        }
        Expand(id);
        if (limits.maxStates > 0 && Count() > limits.maxStates) return solver::Stop::States;
        if (limits.maxMemoryBytes > 0 && MemoryOnGrowth() > limits.maxMemoryBytes)
            return solver::Stop::Memory;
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
    if (!MeasureDistances(limits.maxMemoryBytes)) return solver::Stop::Memory;
    return solver::Stop::None;
}

bool Configurations::MeasureDistances(std::uint64_t maxMemoryBytes) {
    const std::uint32_t count = Count();
    // The moves turned round, their index, a fill pointer, the distances and a queue.
    const std::uint64_t needed = sizeof(std::uint32_t) * (moveTo_.size() + 4ULL * count + 1);
    if (maxMemoryBytes > 0 && MemoryBytes() + needed > maxMemoryBytes) return false;
    std::vector<std::uint32_t> firstFrom(static_cast<std::size_t>(count) + 1, 0);
    for (const std::uint32_t to : moveTo_) ++firstFrom[to + 1];
    for (std::uint32_t id = 0; id < count; ++id) firstFrom[id + 1] += firstFrom[id];
    std::vector<std::uint32_t> from(moveTo_.size());
    std::vector<std::uint32_t> fill(firstFrom.begin(), firstFrom.end() - 1);
    for (std::uint32_t id = 0; id < count; ++id) {
        for (const std::uint32_t to : MovesFrom(id)) from[fill[to]++] = id;
    }
    distance_.assign(count, Unsolvable);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t id = 0; id < count; ++id) {
        if (!IsSolved(id)) continue;
        distance_[id] = 0;
        queue.push_back(id);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t id = queue[head];
        for (std::uint32_t e = firstFrom[id]; e < firstFrom[id + 1]; ++e) {
            if (distance_[from[e]] != Unsolvable) continue;
            distance_[from[e]] = distance_[id] + 1;
            queue.push_back(from[e]);
        }
    }
    return true;
}

std::vector<std::uint32_t> Configurations::BoxOptimalPath(std::uint32_t from) const {
    std::vector<std::uint32_t> path;
    if (from >= Count() || !Solvable(from)) return path;
    std::uint32_t id = from;
    path.push_back(id);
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

bool Configurations::WriteStart(std::uint32_t id, GameState& game) {
    if (noPlayer_) return false;
    Cells cells(Key(id), Key(id) + fields_);
    Place(cells);
    bool nested = false;
    for (int f = 1; f < fields_; ++f) {
        const int content = content_[cells[static_cast<std::size_t>(f)]];
        nested = nested || (LargeKeyOf(content) != 0 && SmallKeyOf(content) != 0);
    }
    LeastCellOfArea(cells[0]);
    int player = -1;
    for (const std::uint16_t cell : area_) {
        if (content_[cell] == 0 && (player < 0 || cell < player)) player = cell;
    }
    if (!nested && player >= 0) {
        for (int cell = 0; cell < region_.Size(); ++cell) {
            const auto c = static_cast<std::size_t>(cell);
            const CellContent content = solver::ContentOfKey(content_[c], cell == player);
            game.board[region_.squares[c]] = CodeOf(content);
        }
        game.playerRow = region_.squares[static_cast<std::size_t>(player)] / BoardSize;
        game.playerCol = region_.squares[static_cast<std::size_t>(player)] % BoardSize;
    }
    Clear(cells);
    return !nested && player >= 0;
}

std::uint32_t Configurations::ConfigurationOfPlaced(Cells cells) {
    cells[0] = static_cast<std::uint16_t>(LeastCellOfArea(cells[0]));
    return Lookup(cells);
}

std::uint32_t Configurations::Find(const GameState& position) {
    if (noPlayer_) return 0;
    const int player = CellIndex(position.playerRow, position.playerCol);
    if (!OnBoard(position.playerRow, position.playerCol) ||
        region_.cellOfSquare[static_cast<std::size_t>(player)] == solver::kNoCell) {
        return None;
    }
    std::array<std::vector<std::uint16_t>, solver::kBoxKinds> ofKind;
    for (int cell = 0; cell < region_.Size(); ++cell) {
        const CellContent content =
            ContentOf(position.board[region_.squares[static_cast<std::size_t>(cell)]]);
        const auto c = static_cast<std::uint16_t>(cell);
        if (content.large.present) ofKind[KindOf(content.large, false)].push_back(c);
        if (content.small.present) ofKind[KindOf(content.small, true)].push_back(c);
    }
    Cells cells{static_cast<std::uint16_t>(region_.cellOfSquare[static_cast<std::size_t>(player)])};
    for (int kind = 0; kind < solver::kBoxKinds; ++kind) {
        const auto& boxes = ofKind[static_cast<std::size_t>(kind)];
        if (static_cast<int>(boxes.size()) != layout_.first[static_cast<std::size_t>(kind) + 1] -
                                                  layout_.first[static_cast<std::size_t>(kind)]) {
            return None;
        }
        cells.insert(cells.end(), boxes.begin(), boxes.end());
    }
    Place(cells);
    const std::uint32_t id = ConfigurationOfPlaced(cells);
    Clear(cells);
    return id;
}

int Configurations::FirstDeadEnd(int moves) {
    if (noPlayer_ || distance_.empty()) return -1;
    std::set<Cells> seen;
    std::vector<Cells> layer{Cells(layout_.start.begin(), layout_.start.end())};
    seen.insert(layer.front());
    for (int depth = 1; depth <= moves && !layer.empty(); ++depth) {
        std::vector<Cells> next;
        for (const Cells& cells : layer) {
            Place(cells);
            const int p = cells[0];
            for (int d = 0; d < DirectionCount; ++d) {
                const int q =
                    region_.next[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
                if (q == solver::kNoCell) continue;
                const Carries carries = table_[d][content_[static_cast<std::size_t>(p)]]
                                              [content_[static_cast<std::size_t>(q)]];
                if (carries == Carries::Refused) continue;
                Cells child = cells;
                if (carries == Carries::Nothing) {
                    child[0] = static_cast<std::uint16_t>(q);
                } else {
                    const Carry carry{p, q, carries};
                    const std::uint8_t fromContent = content_[static_cast<std::size_t>(p)];
                    const std::uint8_t toContent = content_[static_cast<std::size_t>(q)];
                    ApplyCarry(child, carry);
                    const std::uint32_t id = ConfigurationOfPlaced(child);
                    UndoCarry(carry, fromContent, toContent);
                    if (id != None && !Solvable(id)) {
                        Clear(cells);
                        return depth;
                    }
                }
                if (seen.insert(child).second) next.push_back(std::move(child));
            }
            Clear(cells);
        }
        layer = std::move(next);
    }
    return -1;
}

}  // namespace kelvarin::rating
