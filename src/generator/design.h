#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "generator/evaluation.h"
#include "generator/puzzle.h"

namespace kelvarin::generator {

// A room's best start: among every box configuration the room can reach,
// the one farthest from solved in box moves that a file can hold, with the
// measures of its configurations.
struct Design {
    Puzzle puzzle;
    Evaluation evaluation;  // not rated: no moves or walking yet
};

// Nothing when more than maxConfigurations are reachable (then
// `overLimit` is set), none can be solved, or `cancel` was set.
std::optional<Design> DesignFrom(const Puzzle& room, std::uint64_t maxConfigurations,
                                 const std::atomic<bool>* cancel, bool* overLimit);

}  // namespace kelvarin::generator
