/*
 * Lets tests drive code written against Desktop without a real window. A test sets the answers it
 * wants, runs the code, then looks at the recorded calls and the last message icon. The clipboard
 * field serves both ways, so text written through it can be read back.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop.h"

namespace kelvarin::testing {

// A desktop that records every call, in order, as a short line of text,
// and answers the dialogs and the clipboard from its public fields.
class FakeDesktop : public Desktop {
  public:
    std::vector<std::string> calls;
    std::optional<int> dialogAnswer;
    // While this is empty the file dialog acts as cancelled.
    std::optional<std::string> chosenFile;
    std::optional<std::string> clipboard;

    void Repaint() override { calls.push_back("repaint"); }
    void SetTitle(const char* title) override { calls.push_back(std::string("title ") + title); }

    std::optional<int> RunSelectPuzzleDialog() override {
        calls.push_back("select puzzle dialog");
        return dialogAnswer;
    }

    // The buffer is read before it is written: it must come in holding a terminated string, which
    // goes into the record. On a cancel it is left untouched.
    bool ChoosePuzzleFile(std::span<char> path) override {
        calls.push_back(std::string("choose file from ") + path.data());
        if (!chosenFile) return false;
        // One place is kept for the terminator, so a buffer of 4 takes "abc" from "abcde". An
        // empty buffer would wrap the subtraction, so it must hold at least one character.
        const std::size_t length = std::min(chosenFile->size(), path.size() - 1);
        std::copy_n(chosenFile->begin(), length, path.begin());
        path[length] = '\0';
        return true;
    }

    void ShowMessage(const Message& message) override {
        calls.push_back(std::string("message ") + message.caption + ": " + message.text);
        lastIcon = message.icon;
    }

    void WriteClipboardText(std::string_view text) override {
        calls.push_back("clipboard write");
        clipboard = std::string(text);
    }

    std::size_t ReadClipboardText(std::span<char> buffer) override {
        calls.push_back("clipboard read");
        if (!clipboard) return 0;
        // The text ends at its first null character, as a C string would, and is then cut to fit:
        // "ab", a null and "cd" give 2, or 1 in a buffer of two.
        const std::size_t length = std::min(
            clipboard->find('\0') == std::string::npos ? clipboard->size() : clipboard->find('\0'),
            buffer.size() - 1);
        std::copy_n(clipboard->begin(), length, buffer.begin());
        buffer[length] = '\0';
        return length;
    }

    void Close() override { calls.push_back("close"); }

    std::optional<MessageIcon> lastIcon;

    // Matches whole lines only, so a call recorded with its text must be given with that text.
    std::size_t Count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

}  // namespace kelvarin::testing
