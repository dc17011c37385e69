#include "generator/generator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "generator/puzzle_check.h"
#include "generator/symmetry.h"
#include "model/completion.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_facts.h"
#include "puzzles/puzzle_file.h"
#include "solver/solver.h"

namespace kelvarin::generator {
namespace {

Request Small(int width, int height, int marked) {
    return Request{.width = width, .height = height, .marked = marked, .steps = 8};
}

// What every generated puzzle must be, checked from its file alone.
void ExpectSound(const Request& request, const GeneratedPuzzle& puzzle) {
    auto game = std::make_unique<GameState>();
    ASSERT_EQ(ParsePuzzleText(*game, puzzle.text), PuzzleFileResult::Loaded) << puzzle.text;
    EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::None) << puzzle.text;
    EXPECT_EQ(game->width, request.width);
    EXPECT_EQ(game->height, request.height);
    EXPECT_EQ(puzzle.width, request.width);
    EXPECT_EQ(puzzle.height, request.height);
    const BoxCounts boxes = CountBoxes(*game);
    EXPECT_EQ(boxes.large, request.plainLarge) << puzzle.text;
    EXPECT_EQ(boxes.small, request.plainSmall) << puzzle.text;
    EXPECT_EQ(boxes.markedLarge, request.marked) << puzzle.text;
    EXPECT_EQ(boxes.markedSmall, request.marked) << puzzle.text;

    EXPECT_GE(puzzle.moves, request.minMoves);
    EXPECT_EQ(puzzle.solution.size(), static_cast<std::size_t>(puzzle.moves));
    EXPECT_LE(puzzle.boxMoves, puzzle.moves);
    EXPECT_GT(puzzle.explored, 0u);

    const auto start = std::make_unique<GameState>(*game);
    ReplaySolution(*game, puzzle.solution, [] {});
    EXPECT_EQ(game->historyPosition, puzzle.moves) << puzzle.text << puzzle.solution;
    EXPECT_EQ(IsSolved(*game), 1) << puzzle.text << puzzle.solution;

    // The optima again, searched from the file.
    const solver::SolveResult moves = solver::Solve(*start, {});
    EXPECT_EQ(moves.outcome, solver::Outcome::Solved);
    EXPECT_EQ(moves.moves, puzzle.moves) << puzzle.text;
    const solver::SolveResult fewestBoxMoves =
        solver::Solve(*start, {.objective = solver::Objective::Boxes});
    EXPECT_EQ(fewestBoxMoves.boxMoves, puzzle.boxMoves) << puzzle.text;
}

// Every small size with one or two marked pairs is either refused at once,
// or searched: then made as asked, or reported as not found.
TEST(Generator, EverySmallRequestIsMetOrRefused) {
    int made = 0;
    for (int width = 3; width <= 6; ++width) {
        for (int height = 3; height <= 6; ++height) {
            for (int marked = 1; marked <= 2; ++marked) {
                const Request request = Small(width, height, marked);
                if (!RequestProblem(request).empty()) continue;
                const GenerateResult result = Generate(request, {.threads = 8});
                if (result.status == GenerateStatus::NotFound) {
                    EXPECT_TRUE(result.puzzles.empty());
                    continue;
                }
                ASSERT_EQ(result.status, GenerateStatus::Done) << width << "x" << height;
                ASSERT_EQ(result.puzzles.size(), 1u);
                ExpectSound(request, result.puzzles.front());
                ++made;
            }
        }
    }
    EXPECT_GE(made, 10);
}

TEST(Generator, MakesPlainBoxesThatAreNeededAndLongerPuzzles) {
    const Request requests[] = {
        {.width = 7, .height = 6, .marked = 1, .plainLarge = 1, .count = 2, .steps = 20},
        {.width = 6, .height = 7, .marked = 1, .plainSmall = 1, .steps = 20},
        {.width = 7, .height = 7, .marked = 2, .minMoves = 20, .steps = 40},
    };
    for (const Request& request : requests) {
        const GenerateResult result = Generate(request, {.threads = 8});
        ASSERT_EQ(result.status, GenerateStatus::Done) << request.width << "x" << request.height;
        ASSERT_EQ(result.puzzles.size(), static_cast<std::size_t>(request.count));
        for (const GeneratedPuzzle& puzzle : result.puzzles) ExpectSound(request, puzzle);
        if (request.count == 2) {
            EXPECT_NE(result.puzzles[0].text, result.puzzles[1].text);
        }
    }
}

bool Same(const GeneratedPuzzle& a, const GeneratedPuzzle& b) {
    return a.text == b.text && a.solution == b.solution && a.moves == b.moves &&
           a.boxMoves == b.boxMoves && a.explored == b.explored;
}

TEST(Generator, TheSeedAloneDecidesWhateverTheThreads) {
    const Request request{
        .width = 7, .height = 7, .marked = 2, .count = 2, .seed = 41, .steps = 15};
    const GenerateResult one = Generate(request, {.threads = 1});
    const GenerateResult many = Generate(request, {.threads = 7});
    ASSERT_EQ(one.puzzles.size(), 2u);
    ASSERT_EQ(many.puzzles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(Same(one.puzzles[i], many.puzzles[i])) << i;

    Request other = request;
    other.seed = 42;
    const GenerateResult different = Generate(other, {.threads = 7});
    ASSERT_EQ(different.puzzles.size(), 2u);
    EXPECT_NE(different.puzzles[0].text, one.puzzles[0].text);
    EXPECT_NE(different.puzzles[1].text, one.puzzles[1].text);
}

// A small room holds few good puzzles, and the runs keep coming back to the
// same one turned or mirrored: the run still makes them all, none a copy of
// another, and the same whatever the threads.
TEST(Generator, NoPuzzleIsATurnedCopyOfAnother) {
    const Request request{
        .width = 6, .height = 6, .marked = 1, .count = 5, .seed = 601, .steps = 300};
    const GenerateResult result = Generate(request, {.threads = 8});
    ASSERT_EQ(result.status, GenerateStatus::Done);
    ASSERT_EQ(result.puzzles.size(), 5u);
    std::set<std::string> forms;
    for (const GeneratedPuzzle& puzzle : result.puzzles) forms.insert(CanonicalText(puzzle.text));
    EXPECT_EQ(forms.size(), 5u);
    const GenerateResult one = Generate(request, {.threads = 1});
    ASSERT_EQ(one.puzzles.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(Same(one.puzzles[i], result.puzzles[i])) << i;
}

TEST(Generator, AskingTooMuchOfASmallRoomIsNotFound) {
    const Request request{.width = 5, .height = 5, .marked = 1, .minMoves = 500, .steps = 5};
    const GenerateResult result = Generate(request, {.threads = 8});
    EXPECT_EQ(result.status, GenerateStatus::NotFound);
    EXPECT_TRUE(result.puzzles.empty());
}

}  // namespace
}  // namespace kelvarin::generator
