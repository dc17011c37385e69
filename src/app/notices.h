#pragma once

#include <array>
#include <cstddef>

#include "app/desktop.h"
#include "app/shell_state.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {

inline constexpr Message SolvedNotice{"Congratulations!", "Solved!", MessageIcon::Information};
inline constexpr char AboutCaption[] = "About";
inline constexpr char LoadFailureCaption[] = "Puzzle not loaded";

inline constexpr char LoadFailureFormat[] = "The puzzle file\n%.*s\ncannot be loaded.\n\n%.*s";
// Room for the longest path and a reason's short sentence.
inline constexpr std::size_t LoadFailureCapacity =
    sizeof(LoadFailureFormat) + PuzzlePathCapacity + 200;

using LoadFailureText = std::array<char, LoadFailureCapacity>;

// The box that tells the player which file could not be loaded and why.
Message LoadFailureMessage(const std::array<char, PuzzlePathCapacity>& path,
                           PuzzleFileResult result, LoadFailureText& text);

}  // namespace kelvarin
