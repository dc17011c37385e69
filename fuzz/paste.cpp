#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "app/shell.h"
#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "fuzz_text.h"
#include "model/solution_text.h"
#include "puzzles/builtin_puzzles.h"
#include "resource_ids.h"

namespace kelvarin::fuzz {
namespace {

// A desktop whose clipboard holds the text, read as a system clipboard
// reads plain text: up to its first zero byte.
class ClipboardDesktop : public Desktop {
  public:
    explicit ClipboardDesktop(std::string_view clipboard) : clipboard_(clipboard) {}

    void Repaint() override { ++repaints; }
    void SetTitle(const char* title) override {
        ++titles;
        FUZZ_CHECK(std::strlen(title) < TitleCapacity);
    }
    std::optional<int> RunSelectPuzzleDialog() override { return std::nullopt; }
    bool ChoosePuzzleFile(std::span<char>) override { return false; }
    void ShowMessage(const Message&) override { ++messages; }
    void WriteClipboardText(std::string_view text) override { copied = std::string(text); }
    std::size_t ReadClipboardText(std::span<char> buffer) override {
        const std::string_view text = clipboard_.substr(0, clipboard_.find('\0'));
        const std::size_t length = std::min(text.size(), buffer.size() - 1);
        std::copy_n(text.begin(), length, buffer.begin());
        buffer[length] = '\0';
        return length;
    }
    void Close() override {}

    std::size_t repaints = 0;
    std::size_t titles = 0;
    std::size_t messages = 0;
    std::string copied;

  private:
    std::string_view clipboard_;
};

}  // namespace

int Paste(const std::uint8_t* data, std::size_t size) {
    // A long paste costs a repaint and a title per character, as in the
    // game: only its lengths around the cut are tried.
    const PuzzleAndText input = ReadPuzzleAndText(data, size, LongLengths::NearTheCut);
    static const auto game = std::make_unique<GameState>();
    ShellState state;
    state.currentPuzzle = input.puzzle;
    ClipboardDesktop desktop(input.text);
    Shell shell(*game, state, desktop);
    shell.Start();
    shell.RunCommand(IDM_PASTE_SOLUTION);

    // Paste replays what the clipboard holds up to the buffer's capacity,
    // repainting and retitling after every character, with no notice.
    const std::string_view held = std::string_view(input.text).substr(0, input.text.find('\0'));
    const std::string_view replayed = ReplayedPart(held);
    FUZZ_CHECK(desktop.repaints == replayed.size());
    FUZZ_CHECK(desktop.titles == replayed.size() + 1);
    FUZZ_CHECK(desktop.messages == 0);
    static const auto expected = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*expected, input.puzzle);
    ReplaySolution(*expected, replayed, [] {});
    FUZZ_CHECK(std::memcmp(expected->board.data(), game->board.data(), sizeof(Board)) == 0);
    FUZZ_CHECK(expected->historyPosition == game->historyPosition);
    FUZZ_CHECK(ExportSolution(*expected) == ExportSolution(*game));

    // Copy puts exactly the applied moves on the clipboard.
    shell.RunCommand(IDM_COPY_SOLUTION);
    FUZZ_CHECK(desktop.copied == ExportSolution(*game));
    return 0;
}

}  // namespace kelvarin::fuzz
