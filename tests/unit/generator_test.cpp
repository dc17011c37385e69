/*
 * Runs the generator on small requests and proves each result from its text instead of trusting
 * the numbers that come with it. ExpectSound is the core: it parses the text, replays the
 * solution, then solves and rates the start again and compares all of it with the puzzle and the
 * request. The tests around it vary the request, the seed, the number of threads, the plans to
 * avoid and the storage limit. A search may end as NotFound, so tests that need puzzles assert the
 * status or the count before they look at one.
 */
#include "generator/generator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generator/plan.h"
#include "generator/puzzle_check.h"
#include "model/completion.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_facts.h"
#include "puzzles/puzzle_file.h"
#include "rating/rating.h"
#include "solver/solver.h"

namespace kelvarin::generator {
namespace {

// Four steps, instead of the 400 that 0 stands for, keep a sweep over many sizes short. The count
// stays at its default, for which one puzzle is expected.
Request Small(int width, int height, int marked) {
    return Request{.width = width, .height = height, .marked = marked, .steps = 4};
}

// What every generated puzzle must be, checked from its file alone.
void ExpectSound(const Request& request, const GeneratedPuzzle& puzzle) {
    auto game = std::make_unique<GameState>();
    // A fatal failure leaves only this helper; the calling test carries on with its next puzzle.
    ASSERT_EQ(ParsePuzzleText(*game, puzzle.text), PuzzleFileResult::Loaded) << puzzle.text;
    EXPECT_EQ(CheckPuzzle(*game), PuzzleProblem::None) << puzzle.text;
    EXPECT_EQ(game->width, request.width);
    EXPECT_EQ(game->height, request.height);
    EXPECT_EQ(puzzle.width, request.width);
    EXPECT_EQ(puzzle.height, request.height);
    const BoxCounts boxes = CountBoxes(*game);
    EXPECT_EQ(boxes.large, request.plainLarge) << puzzle.text;
    EXPECT_EQ(boxes.small, request.plainSmall) << puzzle.text;
    // The request counts marked pairs, so each pair adds one large and one small box.
    EXPECT_EQ(boxes.markedLarge, request.marked) << puzzle.text;
    EXPECT_EQ(boxes.markedSmall, request.marked) << puzzle.text;

    EXPECT_GE(puzzle.moves, request.minMoves);
    EXPECT_GE(puzzle.boxMoves, request.minBoxMoves);
    EXPECT_EQ(puzzle.solution.size(), static_cast<std::size_t>(puzzle.moves));
    EXPECT_LE(puzzle.boxMoves, puzzle.moves);
    EXPECT_GT(puzzle.explored, 0u);

    // The replay changes the game, so the start is copied first; the searches and the rating below
    // need the unplayed board.
    const auto start = std::make_unique<GameState>(*game);
    ReplaySolution(*game, puzzle.solution, [] {});
    // The solution has one character per move, so the replay must end with as many steps in the
    // history as it has characters.
    EXPECT_EQ(game->historyPosition, puzzle.moves) << puzzle.text << puzzle.solution;
    EXPECT_EQ(IsSolved(*game), 1) << puzzle.text << puzzle.solution;

    // The optima again, searched from the file.
    const solver::SolveResult moves = solver::Solve(*start, {});
    EXPECT_EQ(moves.outcome, solver::Outcome::Solved);
    EXPECT_EQ(moves.moves, puzzle.moves) << puzzle.text;
    // Searched separately because the fewest box moves may belong to a longer solution than the
    // fewest moves do.
    const solver::SolveResult fewestBoxMoves =
        solver::Solve(*start, {.objective = solver::Objective::Boxes});
    EXPECT_EQ(fewestBoxMoves.boxMoves, puzzle.boxMoves) << puzzle.text;

    // The measures are rate's of the file, and keep the request's rules.
    const rating::RateResult rated = rating::Rate(*start, {});
    ASSERT_EQ(rated.outcome, solver::Outcome::Solved);
    const rating::Measures& m = puzzle.measures;
    EXPECT_EQ(rated.measures.moves, m.moves);
    EXPECT_EQ(rated.measures.boxMoves, m.boxMoves);
    EXPECT_EQ(rated.measures.solvableConfigurations, m.solvableConfigurations);
    EXPECT_DOUBLE_EQ(rated.measures.walkingShare, m.walkingShare);
    EXPECT_DOUBLE_EQ(rated.measures.score, m.score);
    EXPECT_LE(m.walkingShare, request.maxWalking) << puzzle.text;
    EXPECT_GE(m.branching, request.minBranching) << puzzle.text;
    // Holds for every request, as no field asks for it; the two limits above come from the
    // request.
    EXPECT_EQ(m.wallLines, 0) << puzzle.text;
    if (boxes.large + boxes.small > 0) {
        EXPECT_GT(m.plainBoxShare, 0) << puzzle.text;
    }
}

// Every small size with one or two marked pairs is either refused at once,
// or searched: then made as asked, or reported as not found.
TEST(Generator, EverySmallRequestIsMetOrRefused) {
    int made = 0;
    for (int width = 3; width <= 6; ++width) {
        for (int height = 3; height <= 6; ++height) {
            for (int marked = 1; marked <= 2; ++marked) {
                const Request request = Small(width, height, marked);
                // A 3x3 room, for instance, has one inner square for two boxes and the player.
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
    // NotFound passes the loop, so this bound is what makes the test demand puzzles. Of the 32
    // requests 21 have room for their boxes and the player: 13 with one pair and 8 with two.
    EXPECT_GE(made, 10);
}

// Plain boxes the solution carries, a least length, a largest walking
// share and a least branching, each kept.
TEST(Generator, KeepsTheRulesOfTheRequest) {
    // Each limit is set in only some of the requests; ExpectSound reads it back from the request,
    // so a new case needs no check of its own.
    const Request requests[] = {
        {.width = 7, .height = 6, .marked = 1, .plainLarge = 1, .count = 2, .steps = 8},
        {.width = 6, .height = 7, .marked = 1, .plainSmall = 1, .steps = 8},
        {.width = 7, .height = 6, .marked = 1, .minMoves = 15, .steps = 8, .maxWalking = 0.6},
        {.width = 7, .height = 7, .marked = 1, .plainSmall = 1, .minBoxMoves = 12, .steps = 8},
        {.width = 6, .height = 6, .marked = 1, .plainSmall = 1, .steps = 8, .minBranching = 1.4},
    };
    for (const Request& request : requests) {
        const GenerateResult result = Generate(request, {.threads = 8});
        ASSERT_EQ(result.status, GenerateStatus::Done)
            << request.width << "x" << request.height << " " << request.marked;
        // Done has to mean the full count, not just some of the puzzles.
        ASSERT_EQ(result.puzzles.size(), static_cast<std::size_t>(request.count));
        for (const GeneratedPuzzle& puzzle : result.puzzles) ExpectSound(request, puzzle);
        if (request.count == 2) {
            EXPECT_NE(result.puzzles[0].text, result.puzzles[1].text);
        }
    }
}

// Comparing explored as well means that the search itself, not only its result, must be the same.
// The measures are not compared.
bool Same(const GeneratedPuzzle& a, const GeneratedPuzzle& b) {
    return a.text == b.text && a.solution == b.solution && a.moves == b.moves &&
           a.boxMoves == b.boxMoves && a.explored == b.explored;
}

TEST(Generator, TheSeedAloneDecidesWhateverTheThreads) {
    const Request request{
        .width = 6, .height = 6, .marked = 1, .plainSmall = 1, .count = 2, .seed = 41, .steps = 6};
    const GenerateResult one = Generate(request, {.threads = 1});
    const GenerateResult many = Generate(request, {.threads = 7});
    ASSERT_EQ(one.puzzles.size(), 2u);
    ASSERT_EQ(many.puzzles.size(), 2u);
    // Compared index by index, so the order must not depend on which thread finishes first.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(Same(one.puzzles[i], many.puzzles[i])) << i;

    Request other = request;
    other.seed = 42;
    const GenerateResult different = Generate(other, {.threads = 7});
    ASSERT_EQ(different.puzzles.size(), 2u);
    EXPECT_NE(different.puzzles[0].text, one.puzzles[0].text);
    EXPECT_NE(different.puzzles[1].text, one.puzzles[1].text);
}

// Plans keep the order of the puzzles, so an index in a failure message points to the puzzle too.
std::vector<Plan> PlansOf(const std::vector<GeneratedPuzzle>& puzzles) {
    std::vector<Plan> plans;
    for (const GeneratedPuzzle& puzzle : puzzles) {
        auto game = std::make_unique<GameState>();
        ParsePuzzleText(*game, puzzle.text);
        plans.push_back(PlanOf(*game));
    }
    return plans;
}

// A small room holds few good puzzles, and the runs keep coming back to
// the same one turned, mirrored or changed a little: none is a near copy
// of another, nor of the puzzles it is told to avoid.
TEST(Generator, NoPuzzleIsANearCopyOfAnotherOrOfThoseAvoided) {
    const Request request{.width = 6,
                          .height = 6,
                          .marked = 1,
                          .plainSmall = 1,
                          .count = 3,
                          .seed = 601,
                          .steps = 10};
    const GenerateResult first = Generate(request, {.threads = 8});
    // With fewer puzzles the loops below would have fewer pairs to compare, or none, and would
    // pass without showing much.
    ASSERT_EQ(first.puzzles.size(), 3u);
    const std::vector<Plan> plans = PlansOf(first.puzzles);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // Stopping before i takes each pair once and never compares a plan with itself, which
        // would count as a full match.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_LT(PlanSimilarity(plans[i], plans[j]), NearCopySimilarity) << i << " " << j;
    }
    // The request and seed are unchanged, so without the plans to avoid the same three puzzles
    // would come back. How many the second run finds is left open.
    const GenerateResult second = Generate(request, {.threads = 8}, plans);
    for (const Plan& plan : PlansOf(second.puzzles)) {
        for (const Plan& avoided : plans)
            EXPECT_LT(PlanSimilarity(plan, avoided), NearCopySimilarity);
    }
}

// Ten boxes in a small room reach thousands of configurations: a run
// starts from such rooms only when allowed to store that many.
TEST(Generator, ManyBoxesStartWithinTheStartingStates) {
    // Five pairs are ten boxes among 16 inner squares, with only ten states allowed for a starting
    // room.
    Request request{.width = 6, .height = 6, .marked = 5, .steps = 2, .startStates = 10};
    const GenerateResult cramped = Generate(request, {.threads = 8});
    EXPECT_EQ(cramped.status, GenerateStatus::NotFound);
    // Tells a search held back by its storage limit from one that simply found nothing.
    EXPECT_TRUE(cramped.positionLimit);
    // Zero does not mean that no states may be stored: the same request now succeeds.
    request.startStates = 0;
    const GenerateResult roomy = Generate(request, {.threads = 8});
    ASSERT_EQ(roomy.status, GenerateStatus::Done);
    ExpectSound(request, roomy.puzzles.front());
}

// Rooms of chambers, with the plain boxes dealt out, and with a least
// branching and more box moves than either chamber alone reaches, which
// only the whole room has to keep: each made whole, the same whatever the
// threads, and another with another seed.
TEST(Generator, ChambersMakeWholeRooms) {
    const Request requests[] = {
        {.width = 13, .height = 11, .marked = 2, .seed = 7, .steps = 6, .chambers = 2},
        {.width = 13,
         .height = 11,
         .marked = 2,
         .minBoxMoves = 20,
         .seed = 7,
         .steps = 6,
         .minBranching = 1.3,
         .chambers = 2},
        {.width = 11,
         .height = 12,
         .marked = 3,
         .plainSmall = 1,
         .seed = 4,
         .steps = 6,
         .chambers = 2},
    };
    // Filled in the order of the requests, so the first text belongs to requests[0], the one tried
    // again with another seed below.
    std::vector<std::string> texts;
    for (const Request& request : requests) {
        const GenerateResult one = Generate(request, {.threads = 1});
        ASSERT_EQ(one.status, GenerateStatus::Done) << request.width << "x" << request.height;
        ExpectSound(request, one.puzzles.front());
        // Only the thread count differs from the run above, so any difference comes from how the
        // work was shared out.
        const GenerateResult many = Generate(request, {.threads = 8});
        ASSERT_EQ(many.puzzles.size(), 1u);
        EXPECT_TRUE(Same(one.puzzles.front(), many.puzzles.front()));
        texts.push_back(one.puzzles.front().text);
    }
    Request other = requests[0];
    other.seed = 8;
    const GenerateResult different = Generate(other, {.threads = 8});
    ASSERT_EQ(different.puzzles.size(), 1u);
    EXPECT_NE(different.puzzles.front().text, texts.front());
}

TEST(Generator, AskingTooMuchOfASmallRoomIsNotFound) {
    // One pair and the player fit easily in nine inner squares, so neither request fails for lack
    // of room; it is the search that has to come back empty.
    const Request requests[] = {
        {.width = 5, .height = 5, .marked = 1, .minMoves = 500, .steps = 5},
        {.width = 5, .height = 5, .marked = 1, .minBoxMoves = 200, .steps = 5},
    };
    for (const Request& request : requests) {
        const GenerateResult result = Generate(request, {.threads = 8});
        EXPECT_EQ(result.status, GenerateStatus::NotFound);
        EXPECT_TRUE(result.puzzles.empty());
    }
}

}  // namespace
}  // namespace kelvarin::generator
