#pragma once

#include <windows.h>

namespace kelvarin {

class Shell;
class Win32Desktop;

inline constexpr char MainWindowClass[] = "myWindowClass";

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// From here on the window's commands go to the shell and its paint requests
// to the desktop. Messages before that are the window's own creation.
void AttachToMainWindow(Shell& shell, Win32Desktop& desktop);

}  // namespace kelvarin
