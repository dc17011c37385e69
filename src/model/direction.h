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

// The direction straight back. Each pair of opposite directions differs in
// the lowest bit alone, Up and Down, Left and Right.
constexpr Direction Opposite(Direction d) { return static_cast<Direction>(d ^ 1); }

constexpr bool OppositesStepBack() {
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        const Direction back = Opposite(direction);
        if (RowStep(back) != -RowStep(direction) || ColStep(back) != -ColStep(direction))
            return false;
    }
    return true;
}
static_assert(OppositesStepBack(), "Opposite undoes every step");

}  // namespace kelvarin
