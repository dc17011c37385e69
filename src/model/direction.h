#pragma once

#include <cstdint>

namespace kelvarin {

enum Direction : std::int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};

inline constexpr int DirectionCount = 4;

constexpr bool IsDirection(int value) { return value >= Up && value <= Right; }

constexpr int RowStep(Direction d) { return d == Up ? -1 : (d == Down ? 1 : 0); }
constexpr int ColStep(Direction d) { return d == Left ? -1 : (d == Right ? 1 : 0); }

}  // namespace kelvarin
