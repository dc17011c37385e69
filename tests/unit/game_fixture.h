#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "model/game_state.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin::testing {

// A zeroed game record on the heap with every square Floor.
inline std::unique_ptr<GameState> FloorGame() {
    auto game = std::make_unique<GameState>();
    game->board.fill(Floor);
    return game;
}

// A floor board with the player's square at (row, col) holding playerCode.
inline std::unique_ptr<GameState> GameWithPlayer(int row, int col, CellCode playerCode) {
    auto game = FloorGame();
    CellAt(*game, row, col) = playerCode;
    game->playerRow = row;
    game->playerCol = col;
    return game;
}

// A fresh game of the built-in puzzle with this number.
inline std::unique_ptr<GameState> Builtin(int number) {
    auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, number);
    return game;
}

struct Placed {
    int row;
    int col;
    CellCode code;
};

inline void Place(GameState& game, std::initializer_list<Placed> cells) {
    for (const Placed& cell : cells) CellAt(game, cell.row, cell.col) = cell.code;
}

}  // namespace kelvarin::testing
