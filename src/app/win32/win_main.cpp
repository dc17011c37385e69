#include <windows.h>

#include "app/shell.h"
#include "app/win32/main_window.h"
#include "app/win32/win32_desktop.h"
#include "resource_ids.h"

namespace kelvarin {
namespace {

void ShowStartError(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// No class styles: a resize does not redraw the whole window.
bool RegisterMainClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), IDI_APPLICATION);
    windowClass.hIconSm = LoadIconA(GetModuleHandleA(nullptr), IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
    windowClass.lpszClassName = MainWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

// A missing atlas is told but not fatal: the board is then painted from
// the null handle.
HBITMAP LoadTileBitmap() {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KELVARIN));
    if (!bitmap) ShowStartError("Could not load IDB_KELVARIN!", "Error");
    return bitmap;
}

// Every message is offered to the accelerators and then dispatched as well,
// whether or not it was a key of the table.
int RunMessageLoop(HWND window, HACCEL accelerators) {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateAcceleratorA(window, accelerators, &message);
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int RunProgram(HINSTANCE instance, int showCommand) {
    if (!RegisterMainClass(instance)) {
        ShowStartError("Window Registration Failed!", "Error!");
        return 0;
    }
    // The program's one game, shell state and desktop, alive for the whole run.
    static MainWindowTargets targets;
    HWND window = CreateMainWindow(instance, targets);
    if (!window) {
        ShowStartError("Window Creation Failed!", "Error!");
        return 0;
    }
    static GameState game{};
    static ShellState shellState;
    static Win32Desktop desktop(window, game, LoadTileBitmap());
    static Shell shell(game, shellState, desktop);
    targets = {&shell, &desktop};
    shell.Start();
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    HACCEL accelerators =
        LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    return RunMessageLoop(window, accelerators);
}

}  // namespace
}  // namespace kelvarin

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return kelvarin::RunProgram(instance, showCommand);
}
