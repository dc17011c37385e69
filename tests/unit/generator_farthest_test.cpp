#include <gtest/gtest.h>

#include <memory>

#include "game_fixture.h"
#include "generator/farthest.h"
#include "generator/puzzle_check.h"
#include "solver/solver.h"

namespace kelvarin::generator {
namespace {

Puzzle PuzzleOf(const GameState& game) {
    return Puzzle{game.width, game.height, game.playerRow, game.playerCol, game.board};
}

int Optimum(const Puzzle& puzzle) {
    auto game = std::make_unique<GameState>();
    SetUpGame(puzzle, *game);
    const solver::SolveResult result = solver::Solve(*game, {});
    EXPECT_EQ(result.outcome, solver::Outcome::Solved);
    return result.moves;
}

// The farthest start of a built-in puzzle is a start a file can hold, at
// least as far from solved as the puzzle itself, and exactly as far as the
// solver finds.
TEST(GeneratorFarthest, FindsTheHardestStartTheSolverAgreesWith) {
    for (int number : {1, 2, 5, 7, 9}) {
        const Puzzle builtin = PuzzleOf(*testing::Builtin(number));
        const auto farthest = FindFarthestStart(builtin, 1'000'000);
        ASSERT_TRUE(farthest) << number;
        auto game = std::make_unique<GameState>();
        SetUpGame(farthest->puzzle, *game);
        EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::None) << number;
        EXPECT_GE(farthest->evaluation.moves, Optimum(builtin)) << number;
        EXPECT_EQ(farthest->evaluation.moves, Optimum(farthest->puzzle)) << number;
    }
}

TEST(GeneratorFarthest, NothingPastTheLimitOrWithoutASolution) {
    const Puzzle builtin = PuzzleOf(*testing::Builtin(9));
    EXPECT_FALSE(FindFarthestStart(builtin, 10));
    Puzzle stuck = PuzzleOf(*testing::Builtin(1));
    CellAt(stuck, 2, 1) = MarkedSmallW;  // open to the wall: the player can never get in
    EXPECT_FALSE(FindFarthestStart(stuck, 1'000'000));
}

}  // namespace
}  // namespace kelvarin::generator
