#pragma once

#include <windows.h>

#include <span>

namespace kelvarin {

// The system's open-file dialog for puzzle files, offering the path in the
// buffer as its initial file name and leaving the chosen one there.
// False when cancelled or failed.
bool ChoosePuzzleFile(HWND owner, std::span<char> path);

}  // namespace kelvarin
