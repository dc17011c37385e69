#include "app/win32/main_window.h"

#include "app/shell.h"
#include "app/win32/win32_desktop.h"

namespace kelvarin {
namespace {

// The outer size of the window, in pixels.
constexpr int kWindowWidth = 860;
constexpr int kWindowHeight = 500;

// Null for the few messages that come before WM_NCCREATE.
const MainWindowTargets* TargetsOf(HWND window) {
    return reinterpret_cast<const MainWindowTargets*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void KeepTargets(HWND window, LPARAM creation) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(creation);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, MainWindowTargets& targets) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, MainWindowClass, "Kelvarin", WS_OVERLAPPEDWINDOW,
                           CW_USEDEFAULT, CW_USEDEFAULT, kWindowWidth, kWindowHeight, nullptr,
                           nullptr, instance, &targets);
}

// Keys reach the game only as accelerator commands; mouse clicks are
// swallowed so that they do nothing at all.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MainWindowTargets* targets = TargetsOf(window);
    switch (message) {
        case WM_NCCREATE:
            KeepTargets(window, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CREATE:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            return 0;
        case WM_COMMAND:
            if (targets && targets->shell) targets->shell->RunCommand(LOWORD(wParam));
            return 0;
        case WM_PAINT:
            if (targets && targets->desktop) targets->desktop->AnswerPaintRequest();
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
