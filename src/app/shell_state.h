#pragma once

#include <array>
#include <cstdint>

namespace kelvarin {

inline constexpr std::size_t PuzzlePathCapacity = 260;

// Where the shown puzzle came from, kept for Reload, Next and Previous.
struct ShellState {
    // 1 to 18: that built-in puzzle; 0: the file named by puzzleFilePath.
    std::int32_t currentPuzzle = 1;
    // Zero-terminated; also the open-file dialog's initial file name.
    std::array<char, PuzzlePathCapacity> puzzleFilePath{};
};

}  // namespace kelvarin
