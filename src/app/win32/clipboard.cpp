#include "app/win32/clipboard.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {
namespace {

// Once the clipboard has taken the block it is the system's; until then it
// is ours to free.
void HandOverText(std::string_view text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return;
    }
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
}

// Another program's block need not hold a terminator: never read past it.
std::size_t TakeText(std::span<char> buffer) {
    HANDLE block = GetClipboardData(CF_TEXT);
    if (!block) return 0;
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (!text) return 0;
    const std::size_t readable = std::min<std::size_t>(GlobalSize(block), buffer.size() - 1);
    const std::size_t length = std::find(text, text + readable, '\0') - text;
    std::copy_n(text, length, buffer.begin());
    buffer[length] = '\0';
    GlobalUnlock(block);
    return length;
}

}  // namespace

void CopySolution(HWND owner, std::string_view solution) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    HandOverText(solution);
    CloseClipboard();
}

std::size_t PasteSolution(HWND owner, std::span<char> buffer) {
    if (buffer.empty() || !OpenClipboard(owner)) return 0;
    const std::size_t length = TakeText(buffer);
    CloseClipboard();
    return length;
}

}  // namespace kelvarin
