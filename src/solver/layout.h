#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/content_types.h"
#include "model/game_state.h"
#include "solver/region.h"

namespace kelvarin::solver {

// Sixteen kinds of box: large ones 0 to 7, small ones 8 to 15, each
// 4 * marked + open side, so that a kind's box key is 1 + kind % 8.
inline constexpr int kBoxKinds = 16;
inline constexpr int kFirstSmallKind = 8;
inline constexpr int kFirstMarkedLargeKind = 4;
inline constexpr int kFirstMarkedSmallKind = kFirstSmallKind + kFirstMarkedLargeKind;
constexpr bool IsSmallKind(int kind) { return kind >= kFirstSmallKind; }
constexpr bool IsMarkedSmallKind(int kind) { return kind >= kFirstMarkedSmallKind; }
constexpr int BoxKeyOfKind(int kind) { return 1 + kind % kFirstSmallKind; }
constexpr int KindOfBoxKey(int boxKey, bool small) {
    return (small ? kFirstSmallKind : 0) + boxKey - 1;
}
constexpr int KindOf(const Box& box, bool small) { return KindOfBoxKey(BoxKey(box), small); }

constexpr bool KindsFollowBoxKeys() {
    for (int key = 1; key < BoxKeyCount; ++key) {
        for (const bool small : {false, true}) {
            const int kind = KindOfBoxKey(key, small);
            if (BoxKeyOfKind(kind) != key || IsSmallKind(kind) != small) return false;
            if (IsMarkedSmallKind(kind) != (small && IsMarkedBoxKey(key))) return false;
            const bool markedLarge = kind >= kFirstMarkedLargeKind && kind < kFirstSmallKind;
            if (markedLarge != (!small && IsMarkedBoxKey(key))) return false;
        }
    }
    return true;
}
static_assert(KindsFollowBoxKeys(), "a box kind is its box key less one, small ones from 8");

// A position as digits: the player's cell, then the cell of every box in the
// region, kind by kind, each kind's cells in ascending order so that
// identical boxes are interchangeable. Every box kind has its own digits for
// the cells it can ever stand on. Boxes outside the region never move.
struct Layout {
    int fields = 0;                          // the player and every box
    std::array<int, kBoxKinds + 1> first{};  // fields of kind k: first[k] to first[k + 1]
    std::vector<std::uint8_t> kindOf;        // of each field but the player's
    std::vector<std::uint32_t> radix;        // digits of each field
    // Where the identical boxes of a kind are ranked as a set, to make the
    // keys narrow enough for a smaller format: the kind's first field is
    // that many fields' digit (the set's rank among the kind's cells), the
    // others have a radix of 1 and a set size of 0; 1 for a field alone.
    std::vector<std::uint8_t> setSize;
    // choose[f][i * n + d] = C(d, i) for the n cells of a ranked kind whose
    // first field is f, saturated at 2^63.
    std::vector<std::vector<std::uint64_t>> choose;
    std::array<std::vector<std::int32_t>, kBoxKinds> digitOfCell;
    std::array<std::vector<std::uint16_t>, kBoxKinds> cellOfDigit;
    std::vector<std::uint16_t> start;  // the cells of the start position
    int staticStrays = 0;              // marked small boxes outside the region, unplaced
    double keyBits = 0;                // log2 of the number of keys
    bool ranked = false;               // whether any kind is ranked as a set
};

Layout MakeLayout(const GameState& start, const Region& region);

}  // namespace kelvarin::solver
