#include "web_desktop.h"

#include <algorithm>
#include <utility>

namespace kelvarin::web {

void WebDesktop::ForgetAnswers() {
    selectAnswer_.reset();
    chosenFile_.reset();
    clipboard_.reset();
}

DesktopEffects WebDesktop::TakeEffects() { return std::exchange(effects_, DesktopEffects{}); }

void WebDesktop::Repaint() { ++effects_.repaints; }

void WebDesktop::SetTitle(const char* title) { effects_.title = title; }

std::optional<int> WebDesktop::RunSelectPuzzleDialog() { return std::exchange(selectAnswer_, {}); }

// A name that does not fit the path buffer is refused, as the open-file
// dialog refuses a path longer than its buffer.
bool WebDesktop::ChoosePuzzleFile(std::span<char> path) {
    const std::optional<std::string> chosen = std::exchange(chosenFile_, {});
    if (!chosen || path.empty() || chosen->size() >= path.size()) return false;
    std::fill(std::copy(chosen->begin(), chosen->end(), path.begin()), path.end(), '\0');
    return true;
}

void WebDesktop::ShowMessage(const Message& message) {
    effects_.notices.push_back({message.text, message.caption, message.icon});
}

void WebDesktop::WriteClipboardText(std::string_view text) {
    effects_.clipboardText = std::string(text);
}

// Plain text ends at its first zero byte, as on the Windows clipboard.
std::size_t WebDesktop::ReadClipboardText(std::span<char> buffer) {
    const std::optional<std::string> text = std::exchange(clipboard_, {});
    if (!text || buffer.empty()) return 0;
    const std::size_t length = std::min({text->find('\0'), text->size(), buffer.size() - 1});
    std::copy_n(text->begin(), length, buffer.begin());
    buffer[length] = '\0';
    return length;
}

void WebDesktop::Close() { effects_.closeRequested = true; }

}  // namespace kelvarin::web
