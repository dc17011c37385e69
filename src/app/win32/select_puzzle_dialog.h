#pragma once

#include <windows.h>

#include <optional>

namespace kelvarin {

INT_PTR CALLBACK SelectPuzzleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the "Select Puzzle" dialog modally; the number accepted, or none when
// the dialog was closed.
std::optional<int> RunSelectPuzzleDialog(HWND owner);

}  // namespace kelvarin
