#pragma once

#include <windows.h>

namespace kelvarin {

class Shell;
class Win32Desktop;

inline constexpr char MainWindowClass[] = "myWindowClass";

// Where the main window's commands and paint requests go. The window gets it
// as its creation data and keeps it in its own data; the program fills it in
// once the shell exists, so the messages of the window's creation find it
// empty.
struct MainWindowTargets {
    Shell* shell = nullptr;
    Win32Desktop* desktop = nullptr;
};

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the main window, hidden, of the class registered with MainWndProc.
// The targets must outlive the window.
HWND CreateMainWindow(HINSTANCE instance, MainWindowTargets& targets);

}  // namespace kelvarin
