#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/shell.h"
#include "app/shell_state.h"
#include "board_picture.h"
#include "model/game_state.h"
#include "web_desktop.h"

namespace kelvarin::web {

// The game of one page: the game record, the shell state and the desktop
// the page plays, with every command run by the real shell.
class WebGame {
  public:
    WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Runs a menu or accelerator command with the answers given for it.
    void RunCommand(int command);

    // Answers for the next command only.
    void AnswerSelectPuzzle(std::optional<int> number) { desktop_.AnswerSelectPuzzle(number); }
    void AnswerClipboard(std::string text) { desktop_.AnswerClipboard(std::move(text)); }

    // Open puzzle with a file the page has read: the file is kept, as it
    // was opened, under its name for Reload. True when it became the
    // puzzle; otherwise the game and the kept files stay as they were.
    bool OpenFile(const std::string& name, const std::string& bytes);

    DesktopEffects TakeEffects() { return desktop_.TakeEffects(); }

    const GameState& Game() const { return *game_; }
    const ShellState& State() const { return state_; }
    std::string_view Title() const { return shell_.Title(); }

    // Draws what changed on the board since the last call.
    BoardPicture::Area UpdatePicture() { return picture_.Update(*game_); }
    const BoardPicture& Picture() const { return picture_; }

  private:
    std::unique_ptr<GameState> game_;
    ShellState state_;
    WebDesktop desktop_;
    Shell shell_;
    BoardPicture picture_;
};

}  // namespace kelvarin::web
