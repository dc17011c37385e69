#include "generator/evaluation.h"

#include <array>
#include <memory>

#include "model/move_kind.h"
#include "model/solution_text.h"

namespace kelvarin::generator {
namespace {

constexpr int kBoxLetterWeight = 1;
constexpr int kUnusedSquareWeight = 2;
constexpr int kWallLineWeight = 8;

int UnusedSquares(const Puzzle& puzzle, std::string_view solution) {
    auto game = std::make_unique<GameState>();
    SetUpGame(puzzle, *game);
    std::array<bool, CellCount> visited{};
    const auto visit = [&] {
        visited[static_cast<std::size_t>(CellIndex(game->playerRow, game->playerCol))] = true;
    };
    visit();
    ReplaySolution(*game, solution, visit);
    int unused = 0;
    for (int row = 0; row < puzzle.height; ++row) {
        for (int col = 0; col < puzzle.width; ++col) {
            const auto index = static_cast<std::size_t>(CellIndex(row, col));
            if (puzzle.cells[index] == Floor && !visited[index]) ++unused;
        }
    }
    return unused;
}

}  // namespace

int ScoreOf(const Evaluation& evaluation) {
    return evaluation.moves + kBoxLetterWeight * evaluation.boxLetters -
           kUnusedSquareWeight * evaluation.unusedSquares - kWallLineWeight * evaluation.wallLines;
}

int WallLines(const Puzzle& puzzle) {
    const auto allWall = [&](int fromRow, int fromCol, int rowStep, int colStep, int length) {
        for (int i = 0; i < length; ++i) {
            if (CellAt(puzzle, fromRow + i * rowStep, fromCol + i * colStep) != Wall) return false;
        }
        return true;
    };
    int lines = 0;
    for (int row = 1; row < puzzle.height - 1; ++row)
        lines += allWall(row, 1, 0, 1, puzzle.width - 2);
    for (int col = 1; col < puzzle.width - 1; ++col)
        lines += allWall(1, col, 1, 0, puzzle.height - 2);
    return lines;
}

solver::SolveResult SolvePuzzle(const Puzzle& puzzle, solver::Objective objective,
                                std::uint64_t maxStates, const std::atomic<bool>* cancel) {
    auto game = std::make_unique<GameState>();
    SetUpGame(puzzle, *game);
    solver::SolveOptions options;
    options.objective = objective;
    options.limits.maxStates = maxStates;
    options.threads = 1;
    options.cancel = cancel;
    return solver::Solve(*game, options);
}

Evaluation Evaluate(const Puzzle& puzzle, std::uint64_t maxStates,
                    const std::atomic<bool>* cancel) {
    const solver::SolveResult result =
        SolvePuzzle(puzzle, solver::Objective::Moves, maxStates, cancel);
    Evaluation evaluation;
    evaluation.explored = result.explored.states;
    if (result.outcome != solver::Outcome::Solved || result.moves > HistoryCapacity) {
        return evaluation;
    }
    evaluation.solved = true;
    evaluation.moves = result.moves;
    evaluation.solution = result.solution;
    for (char letter : result.solution) evaluation.boxLetters += IsBoxMoveLetter(letter);
    evaluation.unusedSquares = UnusedSquares(puzzle, result.solution);
    evaluation.wallLines = WallLines(puzzle);
    evaluation.score = ScoreOf(evaluation);
    return evaluation;
}

}  // namespace kelvarin::generator
