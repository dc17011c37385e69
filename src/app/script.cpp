/*
 * Plays a script by sending command characters to the game commands and move letters to the move
 * code.
 */
#include "app/script.h"

#include "app/game_commands.h"
#include "model/move_kind.h"
#include "model/moves.h"

namespace kelvarin {
namespace {

void RunScriptCharacter(GameState& game, const ShellState& shell, char character) {
    switch (character) {
        case ScriptUndo:
            UndoCommand(game);
            return;
        case ScriptRedo:
            RedoCommand(game);
            return;
        case ScriptRestart:
            RestartGame(game);
            return;
        case ScriptReload:
            // The result is dropped: a failed reload leaves the game as it was and the script goes
            // on.
            ReloadPuzzle(game, shell);
            return;
        default:
            break;
    }
    // Only the letter's direction is passed on.
    if (const auto direction = LetterDirection(character)) MovePlayer(game, *direction);
}

}  // namespace

void RunScript(GameState& game, const ShellState& shell, std::string_view script) {
    for (char character : script) RunScriptCharacter(game, shell, character);
}

}  // namespace kelvarin
