#pragma once

#include <cstdint>
#include <optional>

#include "generator/evaluation.h"
#include "generator/puzzle.h"

namespace kelvarin::generator {

// The start that is hardest to solve among every position the puzzle can
// reach, with its optimum. Every position reachable from a reachable one is
// reachable too, so the distances to a solved position inside that set are
// the true optima. Only positions a file can hold (nothing nested, the
// player on plain floor) are starts.
struct FarthestStart {
    Puzzle puzzle;
    Evaluation evaluation;  // all but the solution: moves, box letters, unused squares
};

// Explores every position reachable from the puzzle with the game's own
// moves and undos, then measures back from the solved ones. Nothing when
// more than maxStates positions are reachable (then *overLimit, when
// given, is set) or none of them is solved.
std::optional<FarthestStart> FindFarthestStart(const Puzzle& puzzle, std::uint64_t maxStates,
                                               bool* overLimit = nullptr);

}  // namespace kelvarin::generator
