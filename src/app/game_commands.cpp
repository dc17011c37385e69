#include "app/game_commands.h"

#include "model/history.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin {

PuzzleFileResult ReloadPuzzle(GameState& game, const ShellState& shell) {
    if (shell.currentPuzzle != 0) {
        LoadBuiltinPuzzle(game, shell.currentPuzzle);
        return PuzzleFileResult::Loaded;
    }
    return LoadPuzzleFile(game, shell.puzzleFilePath.data());
}

void RestartGame(GameState& game) {
    while (game.historyPosition > 0) UndoMove(game);
}

bool UndoCommand(GameState& game) {
    if (game.historyPosition <= 0) return false;
    UndoMove(game);
    return true;
}

bool RedoCommand(GameState& game) {
    if (game.historyPosition >= game.historyLength) return false;
    RedoMove(game);
    return true;
}

}  // namespace kelvarin
