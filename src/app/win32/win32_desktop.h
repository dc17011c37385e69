#pragma once

#include <windows.h>

#include "app/desktop.h"
#include "model/game_state.h"

namespace kelvarin {

// The desktop of the running program: the main window, its board painted
// from the tile atlas, the system's dialogs, message boxes and clipboard.
class Win32Desktop final : public Desktop {
  public:
    Win32Desktop(HWND window, const GameState& game, HBITMAP tileBitmap);

    // Answers the window's paint request.
    void AnswerPaintRequest();

    void Repaint() override;
    void SetTitle(const char* title) override;
    std::optional<int> RunSelectPuzzleDialog() override;
    bool ChoosePuzzleFile(std::span<char> path) override;
    void ShowMessage(const Message& message) override;
    void WriteClipboardText(std::string_view text) override;
    std::size_t ReadClipboardText(std::span<char> buffer) override;
    void Close() override;

  private:
    HWND window_;
    const GameState& game_;
    HBITMAP tileBitmap_;
};

}  // namespace kelvarin
