#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "app/desktop.h"
#include "app/notices.h"
#include "app/shell_state.h"
#include "app/title_text.h"
#include "model/direction.h"
#include "model/game_state.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {

// The program's commands: what each does to the game and the shell state,
// and which desktop effects follow, in which order. The front end owns the
// game, the shell state and the desktop; the shell only refers to them.
class Shell {
  public:
    Shell(GameState& game, ShellState& state, Desktop& desktop);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Sets up the current built-in puzzle and titles the window before it
    // is first shown.
    void Start();

    // Runs the command with this menu or accelerator identifier; any other
    // identifier does nothing.
    void RunCommand(int command);

    // The title last set.
    std::string_view Title() const { return title_; }

    // Open puzzle (IDM_OPEN) and Reload (IDM_RELOAD) as RunCommand runs
    // them, answering what reading the file gave; Open answers nothing when
    // the player chose no file.
    std::optional<PuzzleFileResult> Open();
    PuzzleFileResult Reload();

  private:
    void Move(Direction direction);
    void LoadBuiltin();
    void Next();
    void Previous();
    void Restart();
    void Undo();
    void Redo();
    void Exit();
    void About();
    void CopySolution();
    void PasteSolution();

    void RepaintAndRetitle();
    void UpdateTitle();
    void ShowLoadFailure(const std::array<char, PuzzlePathCapacity>& path, PuzzleFileResult result);

    GameState& game_;
    ShellState& state_;
    Desktop& desktop_;
    TitleText titleBuffer_{};
    std::string_view title_;
    LoadFailureText failureText_{};
    std::array<char, PasteBufferSize> pasteBuffer_{};
};

}  // namespace kelvarin
