#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop.h"

namespace kelvarin::web {

// A notice the page shows as an element of its own, with an OK button.
struct Notice {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

// What the shell did to the desktop during one command, for the page to
// carry out once the command has returned.
struct DesktopEffects {
    int repaints = 0;
    std::optional<std::string> title;
    std::vector<Notice> notices;
    std::optional<std::string> clipboardText;
    bool closeRequested = false;
};

// The browser's desktop. The page's dialogs, file picker and clipboard
// answer asynchronously while the shell asks synchronously, so the page
// gathers an answer first and the desktop hands it over when the shell
// asks for it, once: an answer never outlives the command it was given for.
class WebDesktop : public Desktop {
  public:
    void AnswerSelectPuzzle(std::optional<int> number) { selectAnswer_ = number; }
    void AnswerChosenFile(std::string path) { chosenFile_ = std::move(path); }
    void AnswerClipboard(std::string text) { clipboard_ = std::move(text); }
    void ForgetAnswers();

    // Hands over what happened since the last call and starts afresh.
    DesktopEffects TakeEffects();
    // The notices of the command so far, before they are taken.
    const std::vector<Notice>& PendingNotices() const { return effects_.notices; }

    void Repaint() override;
    void SetTitle(const char* title) override;
    std::optional<int> RunSelectPuzzleDialog() override;
    bool ChoosePuzzleFile(std::span<char> path) override;
    void ShowMessage(const Message& message) override;
    void WriteClipboardText(std::string_view text) override;
    std::size_t ReadClipboardText(std::span<char> buffer) override;
    void Close() override;

  private:
    std::optional<int> selectAnswer_;
    std::optional<std::string> chosenFile_;
    std::optional<std::string> clipboard_;
    DesktopEffects effects_;
};

}  // namespace kelvarin::web
