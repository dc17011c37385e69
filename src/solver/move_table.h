#pragma once

#include <array>
#include <cstdint>

#include "model/cell_content.h"
#include "model/direction.h"

namespace kelvarin::solver {

// What a square holds apart from the player: its large box and its small
// box, each by its BoxKey; 0 is the floor.
inline constexpr int kBoxKeys = BoxKeyCount;
inline constexpr int kContentKeys = kBoxKeys * kBoxKeys;

constexpr int ContentKeyOf(int largeKey, int smallKey) { return largeKey * kBoxKeys + smallKey; }
constexpr int LargeKeyOf(int contentKey) { return contentKey / kBoxKeys; }
constexpr int SmallKeyOf(int contentKey) { return contentKey % kBoxKeys; }

CellContent ContentOfKey(int contentKey, bool player);

// What moves with the player, by direction, by the content of the player's
// square and by that of the square in front (which holds no player).
enum class Carries : std::uint8_t { Refused, Nothing, SmallBox, LargeBox };

using MoveTable =
    std::array<std::array<std::array<Carries, kContentKeys>, kContentKeys>, DirectionCount>;

// Derived once from MovePlayer itself, so that the search makes exactly the
// game's moves.
const MoveTable& Moves();

}  // namespace kelvarin::solver
