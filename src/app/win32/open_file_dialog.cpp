#include "app/win32/open_file_dialog.h"

#include <commdlg.h>

#include <cstddef>

namespace kelvarin {
namespace {

constexpr char kFilter[] = "Kelvarin Puzzle File (*.kvn)\0*.kvn\0All Files (*.*)\0*.*\0";
// The record as version 4 knew it, up to and including lpTemplateName,
// which every system's dialog accepts.
constexpr DWORD kRecordSize = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);
static_assert(kRecordSize == 76);

}  // namespace

bool ChoosePuzzleFile(HWND owner, std::span<char> path) {
    OPENFILENAMEA record{};
    record.lStructSize = kRecordSize;
    record.hwndOwner = owner;
    record.lpstrFilter = kFilter;
    record.nFilterIndex = 0;
    record.lpstrFile = path.data();
    record.nMaxFile = static_cast<DWORD>(path.size());
    record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    record.lpstrDefExt = "kvn";
    return GetOpenFileNameA(&record) != 0;
}

}  // namespace kelvarin
