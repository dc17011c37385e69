#include "app/win32/select_puzzle_dialog.h"

#include "app/select_puzzle.h"
#include "resource_ids.h"

namespace kelvarin {
namespace {

// The number the dialog accepted, read once the dialog has ended with 1.
// The dialog is modal on the one thread, so one runs at a time.
int gAcceptedNumber = 0;

void ConfirmNumber(HWND dialog) {
    const UINT typed = GetDlgItemInt(dialog, IDC_PUZZLE_NUMBER, nullptr, FALSE);
    if (const std::optional<int> number = AcceptedPuzzleNumber(typed)) {
        gAcceptedNumber = *number;
        EndDialog(dialog, 1);
        return;
    }
    SetDlgItemTextA(dialog, IDC_PUZZLE_NUMBER, "");
    SetFocus(GetDlgItem(dialog, IDC_PUZZLE_NUMBER));
}

}  // namespace

// Escape arrives as IDCANCEL and is answered with nothing, so only an
// accepted number or the close box ends the dialog.
INT_PTR CALLBACK SelectPuzzleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextA(dialog, IDC_PUZZLE_NUMBER, "");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) ConfirmNumber(dialog);
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

std::optional<int> RunSelectPuzzleDialog(HWND owner) {
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECT_PUZZLE), owner,
                        SelectPuzzleDlgProc, 0);
    if (result != 1) return std::nullopt;
    return gAcceptedNumber;
}

}  // namespace kelvarin
