/*
 * Carries out the shell's desktop effects on one main window by passing its handle, and for
 * painting the game and tile bitmap, to the Win32 helpers. The game is held by reference, so each
 * paint shows its current board.
 */
#include "app/win32/win32_desktop.h"

#include "app/win32/clipboard.h"
#include "app/win32/open_file_dialog.h"
#include "app/win32/paint_board.h"
#include "app/win32/select_puzzle_dialog.h"

namespace kelvarin {
namespace {

constexpr UINT IconFlag(MessageIcon icon) {
    return icon == MessageIcon::Information ? MB_ICONINFORMATION : MB_ICONEXCLAMATION;
}

}  // namespace

Win32Desktop::Win32Desktop(HWND window, const GameState& game, HBITMAP tileBitmap)
    : window_(window), game_(game), tileBitmap_(tileBitmap) {}

void Win32Desktop::AnswerPaintRequest() { PaintBoard(game_, window_, tileBitmap_, PaintOnRequest); }

void Win32Desktop::Repaint() { PaintBoard(game_, window_, tileBitmap_, PaintImmediate); }

void Win32Desktop::SetTitle(const char* title) { SetWindowTextA(window_, title); }

std::optional<int> Win32Desktop::RunSelectPuzzleDialog() {
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // owner window.
    return kelvarin::RunSelectPuzzleDialog(window_);
}

bool Win32Desktop::ChoosePuzzleFile(std::span<char> path) {
    return kelvarin::ChoosePuzzleFile(window_, path);
}

void Win32Desktop::ShowMessage(const Message& message) {
    MessageBoxA(window_, message.text, message.caption, MB_OK | IconFlag(message.icon));
}

void Win32Desktop::WriteClipboardText(std::string_view text) { CopySolution(window_, text); }

std::size_t Win32Desktop::ReadClipboardText(std::span<char> buffer) {
    return PasteSolution(window_, buffer);
}

// DestroyWindow sends WM_DESTROY before it returns, and the window procedure answers that by
// posting the quit message that ends the message loop.
void Win32Desktop::Close() { DestroyWindow(window_); }

}  // namespace kelvarin
