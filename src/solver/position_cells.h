#pragma once

#include <array>
#include <cstdint>

namespace kelvarin::solver {

// A position decoded: the player's cell, then the cell of each box field of
// the layout.
inline constexpr int kMaxFields = 96;
using Cells = std::array<std::uint16_t, kMaxFields>;

}  // namespace kelvarin::solver
