#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "app/shell_state.h"
#include "model/game_state.h"

namespace kelvarin {

inline constexpr char BuiltinTitleFormat[] = "Kelvarin [Built-in Puzzle # %d] [%d x %d] (%d moves)";
inline constexpr char FileTitleFormat[] = "Kelvarin [%.*s] [%d x %d] (%d moves)";

// "-2147483648" is the longest a 32-bit number prints.
inline constexpr std::size_t MaxNumberChars = 11;

// Room for the longer form with the longest path and four of the longest
// numbers, so a title is never cut. The format's own characters count in
// full, which is more than its fixed text needs.
inline constexpr std::size_t TitleCapacity =
    sizeof(FileTitleFormat) + PuzzlePathCapacity + 4 * MaxNumberChars;
static_assert(sizeof(BuiltinTitleFormat) + 4 * MaxNumberChars <= TitleCapacity);

using TitleText = std::array<char, TitleCapacity>;

// Formats the window title: the built-in form while a built-in puzzle is
// shown, else the file form with the full path. The move count is the
// number of moves applied. The text is zero-terminated; answers its length.
std::string_view FormatTitle(const GameState& game, const ShellState& shell, TitleText& title);

}  // namespace kelvarin
