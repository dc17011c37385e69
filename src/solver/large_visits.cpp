/*
 * Finds how many steps the player needs at least to pass every unplaced small box and one empty
 * large box, taking the most demanding large box. The constructor measures the distances between
 * all squares once. Prepare and Kept then turn a position into a key of box squares and get that
 * key's walks, from a cache or from Find. Moves adds the player's distance to the walks, so one
 * set of walks serves every player square with the same boxes.
 */
#include "solver/large_visits.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "model/content_types.h"
#include "solver/bound_parts.h"

namespace kelvarin::solver {
namespace {

// The 16-bit squares are copied into 64-bit words for MemoHash. The key's size must be a multiple
// of eight bytes, so kMostLarge has to be even, or the copy would run past the words.
std::uint64_t HashOf(const std::array<std::uint16_t, 2 * LargeVisits::kMostLarge>& key) {
    std::array<std::uint64_t, sizeof(key) / 8> words;
    std::memcpy(words.data(), key.data(), sizeof(key));
    return MemoHash(words);
}

}  // namespace

LargeVisits::LargeVisits(const Region& region, const Layout& layout, double fewestKeyBits)
    : cells_(static_cast<std::size_t>(region.Size())),
      firstLarge_(layout.first[kFirstMarkedLargeKind]),
      firstSmall_(layout.first[kFirstMarkedSmallKind]),
      fields_(layout.fields),
      region_(region) {
    const int large = layout.first[kFirstSmallKind] - firstLarge_;
    const int small = fields_ - firstSmall_;
    // When this is false the distances and out_ stay empty, so it has to be tested before either
    // is used.
    active_ = large == small && large > 0 && large <= kMostLarge &&
              layout.keyBits >= fewestKeyBits && cells_ <= static_cast<std::size_t>(kMostCells);
    if (!active_) return;
    // One entry per large box, in field order; the other methods also take the number of large
    // boxes from its size.
    for (int f = firstLarge_; f < firstLarge_ + large; ++f)
        out_.push_back(DirectionThrough(layout.kindOf[static_cast<std::size_t>(f)] % 4));
    // The largest 16-bit value marks a square not reached yet, and it stays for squares that
    // cannot be reached from the row's start.
    distance_.assign(cells_ * cells_, std::numeric_limits<std::uint16_t>::max());
    std::vector<int> queue;
    for (std::size_t from = 0; from < cells_; ++from) {
        std::uint16_t* row = distance_.data() + from * cells_;
        row[from] = 0;
        queue.assign(1, static_cast<int>(from));
        // Breadth first: squares leave the queue in order of distance, so the first distance
        // written to a square is its shortest. The queue grows during the loop, hence the index.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (int d = 0; d < DirectionCount; ++d) {
                const int next =
                    region.next[static_cast<std::size_t>(queue[i])][static_cast<std::size_t>(d)];
                if (next == kNoCell || row[next] != std::numeric_limits<std::uint16_t>::max())
                    continue;
                row[next] = static_cast<std::uint16_t>(row[queue[i]] + 1);
                queue.push_back(next);
            }
        }
    }
}

// Squares are stored plus one, so square 0 becomes 1 and differs from the zeros of unused places.
// Small boxes always start at kMostLarge, however many large ones there are.
LargeVisits::Key LargeVisits::KeyOf(const Cells& cells) const {
    Key key{};
    const int large = static_cast<int>(out_.size());
    for (int l = 0; l < large; ++l) key[l] = static_cast<std::uint16_t>(cells[firstLarge_ + l] + 1);
    for (int f = firstSmall_; f < fields_; ++f)
        key[kMostLarge + f - firstSmall_] = static_cast<std::uint16_t>(cells[f] + 1);
    return key;
}

// The walks of the key in the cache, found there or afresh.
LargeVisits::Walks& LargeVisits::SlotOf(const Key& key, Cache& cache, std::size_t room) const {
    std::vector<Walks>& slots = cache.slots_;
    if (slots.empty()) {
        // Without room for even the first slots, the last key alone is remembered, which still
        // helps when the same boxes come up in succession.
        if (Cache::kFirstSlots * sizeof(Walks) > room) {
            if (!cache.alone_.known || cache.alone_.key != key) {
                cache.alone_.key = key;
                cache.alone_.known = true;
                Find(cache.alone_);
            }
            return cache.alone_;
        }
        slots.resize(Cache::kFirstSlots);
    }
    const std::uint64_t hash = HashOf(key);
    // The mask picks a slot by the hash's low bits, which needs a power of two as the slot count.
    // Different keys can share a slot, so the whole key is compared.
    if (Walks& held = slots[hash & (slots.size() - 1)]; held.known && held.key == key) return held;
    Walks* slot = &SlotToWrite(slots, cache.writes_, room, Cache::kSlots, Cache::kFirstSlots, hash,
                               [](const Walks& held) { return held.known ? HashOf(held.key) : 0; });
    slot->key = key;
    slot->known = true;
    Find(*slot);
    return *slot;
}

// Leaves the walks unknown when inactive, which Moves answers with 0. With a cache the walks are
// copied out, so later changes to its slots don't touch them.
void LargeVisits::Prepare(const Cells& cells, Walks& walks, Cache* cache, std::size_t room) const {
    if (!active_) return;
    const Key key = KeyOf(cells);
    if (walks.known && walks.key == key) return;
    if (cache != nullptr) {
        walks = SlotOf(key, *cache, room);
        return;
    }
    walks.key = key;
    walks.known = true;
    Find(walks);
}

// Returns the cache's own walks without a copy; a later call with the same cache may overwrite
// them. It doesn't look at active_, though KeyOf relies on the sizes checked there.
const LargeVisits::Walks& LargeVisits::Kept(const Cells& cells, Cache& cache,
                                            std::size_t room) const {
    return SlotOf(KeyOf(cells), cache, room);
}

// The unplaced boxes and the empty large boxes from the key, then each
// large box's walk over the subsets, ending at each square: walked
// backwards, the shortest that starts there.
void LargeVisits::Find(Walks& walks) const {
    const int large = static_cast<int>(out_.size());
    const int small = fields_ - firstSmall_;
    const auto cellOf = [&](int at) {
        return static_cast<int>(walks.key[static_cast<std::size_t>(at)]) - 1;
    };
    walks.boxes = 0;
    walks.empty = 0;
    for (int i = 0; i < small; ++i) {
        const int cell = cellOf(kMostLarge + i);
        bool placed = false;
        for (int l = 0; l < large; ++l) placed = placed || cellOf(l) == cell;
        if (placed) continue;
        // Too many boxes for the subset tables: with no empty large box listed, Moves answers 0.
        if (walks.boxes == kMostBoxes) {
            walks.empty = 0;
            return;
        }
        walks.box[static_cast<std::size_t>(walks.boxes++)] = static_cast<std::uint16_t>(cell);
    }
    for (int l = 0; l < large; ++l) {
        const int cell = cellOf(l);
        bool holds = false;
        for (int i = 0; i < small; ++i) holds = holds || cellOf(kMostLarge + i) == cell;
        if (holds) continue;
        // A large box counts as visited from its own square or from the one in its out_ direction;
        // with no square there, its own stands in for both.
        const int front = region_.next[static_cast<std::size_t>(cell)]
                                      [static_cast<std::size_t>(out_[static_cast<std::size_t>(l)])];
        walks.visit[static_cast<std::size_t>(walks.empty++)] = {
            static_cast<std::uint16_t>(cell),
            static_cast<std::uint16_t>(front == kNoCell ? cell : front)};
    }
    const int n = walks.boxes;
    // The walks over the boxes alone, shared by every large box's walk:
    // alone[mask][j] ends at box j, with[mask][j] visits the large box too,
    // and ends at box j, or at its square j - n.
    std::array<std::array<std::uint32_t, kMostBoxes>, 1 << kMostBoxes> alone;
    std::array<std::array<std::uint32_t, Walks::kPoints>, 1 << kMostBoxes> with;
    std::array<std::array<std::uint32_t, Walks::kPoints>, Walks::kPoints> leg;
    std::array<std::uint16_t, Walks::kPoints> square{};
    std::copy(walks.box.begin(), walks.box.begin() + n, square.begin());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) leg[i][j] = Distance(square[i], square[j]);
    }
    ShortestWalksThroughSets(n, leg, alone);
    const int full = (1 << n) - 1;
    int kept = 0;
    for (int l = 0; l < walks.empty; ++l) {
        const auto visit = walks.visit[l];
        // A visit on a box's square is made by the walk through the boxes.
        bool free = false;
        for (int i = 0; i < n; ++i) free = free || square[i] == visit[0] || square[i] == visit[1];
        if (free) continue;
        // Kept visits move to the front, in step with their tails. As kept never passes l, no
        // unread visit is overwritten.
        walks.visit[kept] = visit;
        square[n] = visit[0];
        square[n + 1] = visit[1];
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < n; ++i)
                leg[i][n + t] = leg[n + t][i] = Distance(square[i], square[n + t]);
        }
        // Masks rise, so every smaller subset is ready when needed. With two boxes, with[3][0] is
        // reached from with[2] at box 1 or at either square of the large box. Entries for boxes
        // outside a mask are never set or read.
        for (int mask = 0; mask <= full; ++mask) {
            for (int t = 0; t < 2; ++t) {
                // With no box visited yet, the walk may begin at the large box at no cost.
                std::uint32_t here = mask == 0 ? 0 : kFar;
                for (int rest = mask; rest != 0; rest &= rest - 1) {
                    const int i = __builtin_ctz(static_cast<unsigned>(rest));
                    here = std::min(here, alone[mask][i] + leg[i][n + t]);
                }
                with[mask][n + t] = here;
            }
            for (int j = 0; j < n; ++j) {
                if ((mask >> j & 1) == 0) continue;
                const int before = mask & ~(1 << j);
                std::uint32_t here =
                    std::min(with[before][n] + leg[n][j], with[before][n + 1] + leg[n + 1][j]);
                for (int rest = before; rest != 0; rest &= rest - 1) {
                    const int i = __builtin_ctz(static_cast<unsigned>(rest));
                    here = std::min(here, with[before][i] + leg[i][j]);
                }
                with[mask][j] = here;
            }
        }
        // The cap keeps a far sum from wrapping round to a small number in 16 bits.
        for (int j = 0; j < n + 2; ++j)
            walks.tail[kept][j] =
                static_cast<std::uint16_t>(std::min<std::uint32_t>(with[full][j] + 1, 0xfffe));
        ++kept;
    }
    walks.empty = kept;
}

// For each large box the player may start the walk at any of its points, so the least counts: 3
// steps to a box with tail 5 beats 2 steps to a visit square with tail 7, giving 8. Across large
// boxes the largest is taken, not the sum, since one walk can serve several.
std::uint32_t LargeVisits::Moves(const Walks& walks, int player) const {
    if (!active_ || !walks.known) return 0;
    const int n = walks.boxes;
    std::uint32_t most = 0;
    for (int l = 0; l < walks.empty; ++l) {
        const auto& tail = walks.tail[static_cast<std::size_t>(l)];
        std::uint32_t least = kFar;
        for (int j = 0; j < n; ++j)
            least = std::min(least, Distance(walks.box[static_cast<std::size_t>(j)], player) +
                                        tail[static_cast<std::size_t>(j)]);
        for (int t = 0; t < 2; ++t)
            least = std::min(
                least,
                Distance(walks.visit[static_cast<std::size_t>(l)][static_cast<std::size_t>(t)],
                         player) +
                    tail[static_cast<std::size_t>(n + t)]);
        most = std::max(most, least);
    }
    // A walk that cannot be made gives 0, the same as no bound.
    return most >= kFar ? 0 : most;
}

}  // namespace kelvarin::solver
