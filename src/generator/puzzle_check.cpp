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
    if (!OnBoard(game.playerRow, game.playerCol) ||
        CellAt(game, game.playerRow, game.playerCol) != Player) {
        return PuzzleProblem::PlayerMisplaced;
    }
    if (IsSolved(game)) return PuzzleProblem::AlreadySolved;
    return PuzzleProblem::None;
}

std::string_view PuzzleProblemText(PuzzleProblem problem) {
    switch (problem) {
        case PuzzleProblem::None:
            return "";
        case PuzzleProblem::SizeOutOfRange:
            return "the puzzle is not 3 to 50 squares wide and high";
        case PuzzleProblem::OpenBorder:
            return "the puzzle is not closed in by walls";
        case PuzzleProblem::NotAStartSquare:
            return "a square holds a box inside another or the player inside a box";
        case PuzzleProblem::OutsideNotFloor:
            return "a square outside the puzzle is not floor";
        case PuzzleProblem::PlayerCount:
            return "the puzzle does not have exactly one player";
        case PuzzleProblem::PlayerMisplaced:
            return "the player's position is not the player's square";
        case PuzzleProblem::AlreadySolved:
            return "the puzzle is solved at the start";
    }
    return "";
}

}  // namespace kelvarin::generator
