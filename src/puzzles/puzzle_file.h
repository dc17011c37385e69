#pragma once

#include <cstddef>
#include <string_view>

#include "model/game_state.h"

namespace kelvarin {

enum class PuzzleFileResult {
    Loaded = 0,
    CannotOpen,
    TooManyLines,
    LineTooLong,
    NoPlayer,
    TooLarge,
};

inline constexpr int PuzzleMaxLines = BoardSize;
inline constexpr int PuzzleMaxLineLength = BoardSize;
// Bytes read before a file is taken for something else than a puzzle. A
// line may hold anything after a byte 0, so only a bound on the whole file
// ends an endless one (a device, a pipe); real puzzles are a few kilobytes.
inline constexpr std::size_t PuzzleFileMaxBytes = std::size_t{1} << 20;

// Reads a puzzle from the bytes of a puzzle file. On any result but Loaded
// the game is left exactly as it was.
PuzzleFileResult ParsePuzzleText(GameState& game, std::string_view bytes);

// Reads the puzzle file at path, byte for byte on every platform.
PuzzleFileResult LoadPuzzleFile(GameState& game, const char* path);

// What went wrong, as a short sentence for the player; empty for Loaded.
std::string_view PuzzleFileResultText(PuzzleFileResult result);

}  // namespace kelvarin
