#pragma once

#include <windows.h>

#include "model/game_state.h"

namespace kelvarin {

// Inside WM_PAINT, through the paint request; right after a command,
// through the window's own device context.
inline constexpr int PaintImmediate = 0;
inline constexpr int PaintOnRequest = 1;

// Draws all 2500 squares of the board from the tile atlas. Answers 0 after
// painting and 1, having called nothing, for any other mode.
int PaintBoard(const GameState& game, HWND window, HBITMAP tileBitmap, int mode);

}  // namespace kelvarin
