#pragma once

#include <string_view>

#include "app/shell_state.h"
#include "model/game_state.h"

namespace kelvarin {

// Script characters beside the twelve move letters: the Undo, Redo,
// Restart and Reload commands. Every other character is skipped.
inline constexpr char ScriptUndo = '<';
inline constexpr char ScriptRedo = '>';
inline constexpr char ScriptRestart = '^';
inline constexpr char ScriptReload = '~';

// Runs a script one character at a time on the game, as the player's keys
// and commands would.
void RunScript(GameState& game, const ShellState& shell, std::string_view script);

}  // namespace kelvarin
