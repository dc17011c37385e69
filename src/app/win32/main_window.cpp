#include "app/win32/main_window.h"

#include "app/shell.h"
#include "app/win32/win32_desktop.h"

namespace kelvarin {
namespace {

// The window procedure has no other way to reach the program's one shell.
Shell* gShell = nullptr;
Win32Desktop* gDesktop = nullptr;

}  // namespace

void AttachToMainWindow(Shell& shell, Win32Desktop& desktop) {
    gShell = &shell;
    gDesktop = &desktop;
}

// Keys reach the game only as accelerator commands; mouse clicks are
// swallowed so that they do nothing at all.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            return 0;
        case WM_COMMAND:
            if (gShell) gShell->RunCommand(LOWORD(wParam));
            return 0;
        case WM_PAINT:
            if (gDesktop) gDesktop->AnswerPaintRequest();
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace kelvarin
