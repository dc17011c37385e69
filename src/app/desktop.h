#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kelvarin {

enum class MessageIcon { Information, Warning };

// A modal message box owned by the main window, with one OK button. Both
// texts are zero-terminated.
struct Message {
    const char* text;
    const char* caption;
    MessageIcon icon;
};

// What the shell needs from the desktop it runs on. The Windows front end
// implements it with real calls; the unit tests record the calls instead.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // Draws the whole board at once, not by invalidating the window.
    virtual void Repaint() = 0;
    // The text is zero-terminated.
    virtual void SetTitle(const char* title) = 0;
    // Runs the "Select Puzzle" dialog; the number the player accepted, or
    // none when the dialog was closed.
    virtual std::optional<int> RunSelectPuzzleDialog() = 0;
    // Runs the open-file dialog on a zero-terminated path, which it offers as
    // the initial file name and overwrites with the chosen one. False when
    // cancelled or failed; the buffer's contents are then of no use.
    virtual bool ChoosePuzzleFile(std::span<char> path) = 0;
    virtual void ShowMessage(const Message& message) = 0;
    // Puts the text on the clipboard as plain text.
    virtual void WriteClipboardText(std::string_view text) = 0;
    // Copies the clipboard's text into the buffer, cut to leave room for a
    // terminator, and answers its length; 0 when there is no text.
    virtual std::size_t ReadClipboardText(std::span<char> buffer) = 0;
    // Ends the program by destroying the main window.
    virtual void Close() = 0;
};

}  // namespace kelvarin
