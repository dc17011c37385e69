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

struct CellContent {
    bool wall = false;
    Box large;
    Box small;
    bool player = false;
    constexpr bool operator==(const CellContent&) const = default;
};

}  // namespace kelvarin
