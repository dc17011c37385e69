#include "app/shell.h"

#include <algorithm>

#include "app/about_text.h"
#include "app/game_commands.h"
#include "model/completion.h"
#include "model/moves.h"
#include "puzzles/builtin_puzzles.h"
#include "resource_ids.h"

namespace kelvarin {

Shell::Shell(GameState& game, ShellState& state, Desktop& desktop)
    : game_(game), state_(state), desktop_(desktop) {}

void Shell::Start() {
    LoadBuiltinPuzzle(game_, state_.currentPuzzle);
    UpdateTitle();
}

void Shell::RunCommand(int command) {
    struct Entry {
        int command;
        void (*run)(Shell&);
    };
    static constexpr Entry kCommands[] = {
        {IDM_LOAD_BUILTIN, [](Shell& shell) { shell.LoadBuiltin(); }},
        {IDM_EXIT, [](Shell& shell) { shell.Exit(); }},
        {IDM_ABOUT, [](Shell& shell) { shell.About(); }},
        {IDM_RELOAD, [](Shell& shell) { shell.Reload(); }},
        {IDM_REDO, [](Shell& shell) { shell.Redo(); }},
        {IDM_RESTART, [](Shell& shell) { shell.Restart(); }},
        {IDM_UNDO, [](Shell& shell) { shell.Undo(); }},
        {IDM_OPEN, [](Shell& shell) { shell.Open(); }},
        {IDM_COPY_SOLUTION, [](Shell& shell) { shell.CopySolution(); }},
        {IDM_PREVIOUS, [](Shell& shell) { shell.Previous(); }},
        {IDM_NEXT, [](Shell& shell) { shell.Next(); }},
        {IDM_PASTE_SOLUTION, [](Shell& shell) { shell.PasteSolution(); }},
        // Save as is offered in the menu and on Ctrl+S but writes nothing:
        // the program keeps no files.
        {IDM_SAVE_AS, [](Shell&) {}},
        {IDM_MOVE_UP, [](Shell& shell) { shell.Move(Up); }},
        {IDM_MOVE_DOWN, [](Shell& shell) { shell.Move(Down); }},
        {IDM_MOVE_LEFT, [](Shell& shell) { shell.Move(Left); }},
        {IDM_MOVE_RIGHT, [](Shell& shell) { shell.Move(Right); }},
    };
    const auto* entry = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [command](const Entry& e) { return e.command == command; });
    if (entry != std::end(kCommands)) entry->run(*this);
}

// Refused moves repaint, retitle and test the board too, so the notice
// comes up again on every arrow key while the board stays solved.
void Shell::Move(Direction direction) {
    MovePlayer(game_, direction);
    RepaintAndRetitle();
    if (IsSolved(game_)) desktop_.ShowMessage(SolvedNotice);
}

void Shell::LoadBuiltin() {
    const std::optional<int> number = desktop_.RunSelectPuzzleDialog();
    if (number && SelectBuiltinPuzzle(game_, state_, *number)) RepaintAndRetitle();
}

void Shell::Next() {
    if (NextPuzzle(game_, state_)) RepaintAndRetitle();
}

void Shell::Previous() {
    if (PreviousPuzzle(game_, state_)) RepaintAndRetitle();
}

// The dialog works on a copy, so a cancelled dialog or a file that does not
// load leaves the kept path as it was.
std::optional<PuzzleFileResult> Shell::Open() {
    std::array<char, PuzzlePathCapacity> chosen = state_.puzzleFilePath;
    if (!desktop_.ChoosePuzzleFile(chosen)) return std::nullopt;
    const PuzzleFileResult result = OpenPuzzleFile(game_, state_, chosen);
    if (result != PuzzleFileResult::Loaded) {
        ShowLoadFailure(chosen, result);
        return result;
    }
    RepaintAndRetitle();
    return result;
}

PuzzleFileResult Shell::Reload() {
    const PuzzleFileResult result = ReloadPuzzle(game_, state_);
    if (result != PuzzleFileResult::Loaded) {
        ShowLoadFailure(state_.puzzleFilePath, result);
        return result;
    }
    RepaintAndRetitle();
    return result;
}

void Shell::Restart() {
    RestartGame(game_);
    RepaintAndRetitle();
}

void Shell::Undo() {
    if (UndoCommand(game_)) RepaintAndRetitle();
}

void Shell::Redo() {
    if (RedoCommand(game_)) RepaintAndRetitle();
}

void Shell::Exit() { desktop_.Close(); }

void Shell::About() {
    desktop_.ShowMessage({AboutText().data(), AboutCaption, MessageIcon::Information});
}

void Shell::CopySolution() { desktop_.WriteClipboardText(ExportSolution(game_)); }

// Every character costs a repaint and a retitle, so the moves are seen one
// after another; a pasted solution never brings up the notice.
void Shell::PasteSolution() {
    const std::size_t length =
        std::min(desktop_.ReadClipboardText(pasteBuffer_), pasteBuffer_.size() - 1);
    ReplaySolution(game_, {pasteBuffer_.data(), length}, [this] { RepaintAndRetitle(); });
}

void Shell::RepaintAndRetitle() {
    desktop_.Repaint();
    UpdateTitle();
}

void Shell::UpdateTitle() {
    title_ = FormatTitle(game_, state_, titleBuffer_);
    desktop_.SetTitle(titleBuffer_.data());
}

void Shell::ShowLoadFailure(const std::array<char, PuzzlePathCapacity>& path,
                            PuzzleFileResult result) {
    desktop_.ShowMessage(LoadFailureMessage(path, result, failureText_));
}

}  // namespace kelvarin
