#pragma once

#include <string>

#include "model/game_state.h"
#include "puzzles/puzzle_text.h"

namespace kelvarin::generator {

// A puzzle as a file writes it: a rectangle of the 19 basic codes, the rest
// of the board Floor, and the square of the one player.
struct Puzzle {
    int width = 0;
    int height = 0;
    int playerRow = 0;
    int playerCol = 0;
    Board cells{};
};

// Sets the game up with the puzzle as the file reader does: an empty
// history and the puzzle's board, size and player.
inline void SetUpGame(const Puzzle& puzzle, GameState& game) {
    game.historyLength = 0;
    game.historyPosition = 0;
    game.board = puzzle.cells;
    game.width = puzzle.width;
    game.height = puzzle.height;
    game.playerRow = puzzle.playerRow;
    game.playerCol = puzzle.playerCol;
}

inline CellCode& CellAt(Puzzle& puzzle, int row, int col) {
    return puzzle.cells[static_cast<std::size_t>(CellIndex(row, col))];
}

inline CellCode CellAt(const Puzzle& puzzle, int row, int col) {
    return puzzle.cells[static_cast<std::size_t>(CellIndex(row, col))];
}

// The puzzle's file text; empty when a square holds a code no file can write.
inline std::string PuzzleText(const Puzzle& puzzle) {
    return kelvarin::PuzzleText(puzzle.cells, puzzle.width, puzzle.height);
}

}  // namespace kelvarin::generator
