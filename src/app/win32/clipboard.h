#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace kelvarin {

// Replaces the clipboard's contents with the solution as CF_TEXT. When the
// clipboard cannot be opened nothing changes; when no block can be made or
// written the clipboard is left empty.
void CopySolution(HWND owner, std::string_view solution);

// Copies the clipboard's CF_TEXT into the buffer, no more than fits with a
// terminator, and answers its length; 0 when there is no text to paste.
std::size_t PasteSolution(HWND owner, std::span<char> buffer);

}  // namespace kelvarin
