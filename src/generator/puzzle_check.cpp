/*
 * Decides whether a game position can be handed out as a start, and returns the first problem it
 * meets. The size comes first because the border test depends on it. One pass then covers the
 * whole board, not just the rectangle, and counts players on the way. Only after that are the
 * stored player coordinates compared with the board and the position tested for being solved.
 */
#include "generator/puzzle_check.h"

#include "model/completion.h"
#include "puzzles/puzzle_chars.h"

namespace kelvarin::generator {
namespace {

bool InRectangle(const GameState& game, int row, int col) {
    return row < game.height && col < game.width;
}

bool OnBorder(const GameState& game, int row, int col) {
    return row == 0 || col == 0 || row == game.height - 1 || col == game.width - 1;
}

PuzzleProblem CheckSquare(const GameState& game, int row, int col, int& players) {
    const CellCode code = CellAt(game, row, col);
    if (!InRectangle(game, row, col)) {
        return code == Floor ? PuzzleProblem::None : PuzzleProblem::OutsideNotFloor;
    }
    if (!IsFileCode(code)) return PuzzleProblem::NotAStartSquare;
    // A player standing on the border is reported here as OpenBorder, before he is counted.
    if (OnBorder(game, row, col) && code != Wall) return PuzzleProblem::OpenBorder;
    if (code == Player) ++players;
    return PuzzleProblem::None;
}

}  // namespace

PuzzleProblem CheckPuzzle(const GameState& game) {
    if (game.width < PuzzleMinSide || game.width > PuzzleMaxSide || game.height < PuzzleMinSide ||
        game.height > PuzzleMaxSide) {
        return PuzzleProblem::SizeOutOfRange;
    }
    int players = 0;
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            const PuzzleProblem problem = CheckSquare(game, row, col, players);
            if (problem != PuzzleProblem::None) return problem;
        }
    }
    if (players != 1) return PuzzleProblem::PlayerCount;
    // OnBoard goes first so that CellAt is not asked about coordinates off the board.
    if (!OnBoard(game.playerRow, game.playerCol) ||
        CellAt(game, game.playerRow, game.playerCol) != Player) {
        return PuzzleProblem::PlayerMisplaced;
    }
    if (IsSolved(game)) return PuzzleProblem::AlreadySolved;
    return PuzzleProblem::None;
}

}  // namespace kelvarin::generator
