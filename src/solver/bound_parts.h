#pragma once

// What the bounds' parts share: a distance no walk reaches, the direction
// through a box's side, the shortest walks over sets of boxes, and the
// memos' hash and slots.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/content_types.h"

namespace kelvarin::solver {

// Farther than any walk, and still summed a few times without overflow.
inline constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max() / 4;

// The direction a move leaves its square by through this side.
inline int DirectionThrough(int side) {
    for (int d = 0; d < DirectionCount; ++d) {
        if (static_cast<int>(FrontSide(static_cast<Direction>(d))) == side) return d;
    }
    return 0;
}

// best[mask][j]: the shortest walk through every box of the set `mask` of
// the first n, starting at any of them and ending at box j of the set, with
// leg[i][j] from box i to box j. Walked backwards it is the shortest that
// starts at j.
template <class Legs, class Best>
void ShortestWalksThroughSets(int n, const Legs& leg, Best& best) {
    for (int mask = 1; mask < (1 << n); ++mask) {
        for (int ends = mask; ends != 0; ends &= ends - 1) {
            const int j = __builtin_ctz(static_cast<unsigned>(ends));
            const int before = mask & ~(1 << j);
            std::uint32_t here = before == 0 ? 0 : kFar;
            for (int rest = before; rest != 0; rest &= rest - 1) {
                const int i = __builtin_ctz(static_cast<unsigned>(rest));
                here = std::min(here, best[before][i] + leg[i][j]);
            }
            best[mask][j] = here;
        }
    }
}

// A memo's hash of its key's words: every bit of every word reaches the low
// bits that pick the slot.
template <std::size_t N>
std::uint64_t MemoHash(const std::array<std::uint64_t, N>& words) {
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (std::uint64_t word : words) {
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    }
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 29;
    return hash;
}

// Where a memo writes an entry of this hash. Its slots are taken at the
// first write, few, and double each time as many entries have been written
// as there are slots, while `room` bytes allow; the entries held move to
// their new slots, hashOf(entry) giving their hash, 0 for an empty one.
template <class Entry, class HashOf>
Entry& SlotToWrite(std::vector<Entry>& slots, std::size_t& writes, std::size_t room,
                   std::size_t most, std::size_t first, std::uint64_t hash, const HashOf& hashOf) {
    if (slots.empty()) {
        slots.resize(first);
    } else if (++writes >= slots.size() && slots.size() < most &&
               slots.size() * sizeof(Entry) <= room) {
        std::vector<Entry> wider(2 * slots.size());
        for (const Entry& entry : slots) {
            if (const std::uint64_t at = hashOf(entry); at != 0) {
                wider[at & (wider.size() - 1)] = entry;
            }
        }
        slots.swap(wider);
        writes = 0;
    }
    return slots[hash & (slots.size() - 1)];
}

}  // namespace kelvarin::solver
