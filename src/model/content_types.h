#pragma once

#include <array>
#include <cstdint>

#include "model/cell_code.h"
#include "model/direction.h"

namespace kelvarin {

// The four sides of a square, in the order the codes use them. Adding one
// turns a side a quarter turn clockwise.
enum class Side : std::uint8_t { E = 0, S = 1, W = 2, N = 3 };

constexpr Side Opposite(Side side) { return static_cast<Side>((static_cast<int>(side) + 2) % 4); }

constexpr Side TurnClockwise(Side side) {
    return static_cast<Side>((static_cast<int>(side) + 1) % 4);
}

// The side a move in this direction leaves its square by.
constexpr Side FrontSide(Direction direction) {
    constexpr std::array<Side, DirectionCount> sides{Side::N, Side::S, Side::W, Side::E};
    return sides[static_cast<std::size_t>(direction)];
}

struct Box {
    bool present = false;
    bool marked = false;
    Side open = Side::E;
    constexpr bool operator==(const Box&) const = default;
};

// A box as a small number, for tables indexed by what a square holds: 0 for
// none, else 1 + 4 * marked + open side.
inline constexpr int BoxKeyCount = 9;

constexpr int BoxKey(const Box& box) {
    return box.present ? 1 + 4 * static_cast<int>(box.marked) + static_cast<int>(box.open) : 0;
}

constexpr Box BoxOfKey(int key) {
    if (key == 0) return {};
    return Box{true, (key - 1) / 4 == 1, static_cast<Side>((key - 1) % 4)};
}

constexpr bool IsMarkedBoxKey(int key) { return key > 4; }

constexpr bool BoxKeysRoundTrip() {
    for (int key = 0; key < BoxKeyCount; ++key) {
        const Box box = BoxOfKey(key);
        if (BoxKey(box) != key || (box.present && box.marked != IsMarkedBoxKey(key))) return false;
    }
    return !IsMarkedBoxKey(0);
}
static_assert(BoxKeysRoundTrip(), "BoxOfKey inverts BoxKey on every key");

struct CellContent {
    bool wall = false;
    Box large;
    Box small;
    bool player = false;
    constexpr bool operator==(const CellContent&) const = default;
};

}  // namespace kelvarin
