#include "rating/rating.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_process.h"
#include "game_fixture.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::rating {
namespace {

std::unique_ptr<GameState> FromText(std::string_view text) {
    auto game = testing::FloorGame();
    ParsePuzzleText(*game, text);
    return game;
}

RateResult RateOf(const GameState& game) { return Rate(game, {}); }

// The player steps into the marked small box (open west) and carries it
// east into the marked large box (open west): one decision, one option.
TEST(Rating, MeasuresAOneCarryCorridor) {
    const RateResult result = RateOf(*FromText("######\n#@GC-#\n######\n"));
    ASSERT_EQ(result.outcome, solver::Outcome::Solved);
    const Measures& m = result.measures;
    EXPECT_EQ(result.solution, "rR");
    EXPECT_EQ(m.moves, 2);
    EXPECT_EQ(m.boxMoves, 1);
    EXPECT_DOUBLE_EQ(m.walkingShare, 0.5);
    EXPECT_DOUBLE_EQ(m.nonLosingPerDecision, 1);
    EXPECT_DOUBLE_EQ(m.oneOptionShare, 1);
    EXPECT_DOUBLE_EQ(m.losingShare, 0);
    EXPECT_DOUBLE_EQ(m.branching, static_cast<double>(m.solvableConfigurations));
    EXPECT_DOUBLE_EQ(m.plainBoxShare, 0);
    EXPECT_EQ(m.boxEntries, 1);
    EXPECT_EQ(m.boxExits, 0);
    EXPECT_DOUBLE_EQ(m.floorShare, 1);
    EXPECT_DOUBLE_EQ(m.corridorShare, 1);  // every square walled north and south
    EXPECT_DOUBLE_EQ(m.boxesPer10Floor, 5);
    EXPECT_EQ(m.wallLines, 0);
}

// Two rows: the small box may go east into the large box, or down, where
// in the corner under the large box it can never move again (four moves:
// in, down, east, east). At the start all three carries keep it solvable.
TEST(Rating, FindsTheDeadEndAndCountsTheOptions) {
    const RateResult result = RateOf(*FromText("######\n#@G-C#\n#----#\n######\n"));
    ASSERT_EQ(result.outcome, solver::Outcome::Solved);
    const Measures& m = result.measures;
    EXPECT_EQ(m.moves, 3);
    EXPECT_EQ(m.boxMoves, 2);
    EXPECT_NEAR(m.walkingShare, 1.0 / 3, 1e-12);
    EXPECT_EQ(m.nearDeadEnd, 4);
    EXPECT_LT(m.solvableConfigurations, m.configurations);
    // Small box east, small box down, large box down; then east into it, or down.
    EXPECT_DOUBLE_EQ(m.nonLosingPerDecision, 2.5);
    EXPECT_DOUBLE_EQ(m.oneOptionShare, 0);
    EXPECT_DOUBLE_EQ(m.losingShare, 0);
    EXPECT_DOUBLE_EQ(m.floorShare, 1);
    EXPECT_DOUBLE_EQ(m.corridorShare, 0);
    EXPECT_DOUBLE_EQ(m.boxesPer10Floor, 2.5);
}

// Floor the player can never reach counts as wall.
TEST(Rating, CountsUnreachableFloorAsWall) {
    const RateResult result = RateOf(*FromText("#######\n#@GC#-#\n#######\n"));
    ASSERT_EQ(result.outcome, solver::Outcome::Solved);
    EXPECT_EQ(result.measures.wallLines, 2);
    EXPECT_DOUBLE_EQ(result.measures.floorShare, 3.0 / 5);
}

// Eleven identical plain boxes: keys too wide for one word unless the
// solver ranks them as a set, while the listing gives each box its digit.
// The counts are those of the listing that kept every configuration's
// moves.
TEST(Rating, ListsIdenticalBoxesTheSolverRanksAsASet) {
    const RateResult result =
        RateOf(*FromText("#########\n#@G-C-ee#\n#ee-ee-e#\n#-e--e--#\n#e-ee-e-#\n#########\n"));
    ASSERT_EQ(result.outcome, solver::Outcome::Solved);
    EXPECT_EQ(result.measures.configurations, 291u);
    EXPECT_EQ(result.measures.solvableConfigurations, 223u);
    EXPECT_EQ(result.measures.boxMoves, 2);
}

TEST(Rating, UnsolvableAndLimits) {
    // A small box open to the wall can never be entered.
    EXPECT_EQ(RateOf(*FromText("######\n#@HC-#\n######\n")).outcome, solver::Outcome::Unsolvable);
    RateOptions few;
    few.limits.maxStates = 10;
    const RateResult limited = Rate(*testing::Builtin(6), few);
    EXPECT_EQ(limited.outcome, solver::Outcome::Limit);
    EXPECT_EQ(limited.stop, solver::Stop::States);
    RateOptions small;
    small.limits.maxMemoryBytes = 64 << 10;
    EXPECT_EQ(Rate(*testing::Builtin(6), small).stop, solver::Stop::Memory);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The built-ins but 11 (whose 132 million configurations take minutes to list),
// measured independently, have these medians: the yardstick the generated
// puzzles are held to. The fewest box moves are the solver's too.
TEST(Rating, BuiltinMediansMatchTheYardstick) {
    std::vector<double> moves, boxMoves, walking, branching, choices, plain, boxes, floor;
    for (int number = 1; number <= BuiltinPuzzleCount; ++number) {
        if (number == 11) continue;
        const auto game = testing::Builtin(number);
        const RateResult result = RateOf(*game);
        ASSERT_EQ(result.outcome, solver::Outcome::Solved) << number;
        const Measures& m = result.measures;
        solver::SolveOptions boxObjective;
        boxObjective.objective = solver::Objective::Boxes;
        EXPECT_EQ(solver::Solve(*game, boxObjective).boxMoves, m.boxMoves) << number;
        moves.push_back(m.moves);
        boxMoves.push_back(m.boxMoves);
        walking.push_back(m.walkingShare);
        branching.push_back(m.branching);
        choices.push_back(m.nonLosingPerDecision);
        plain.push_back(m.plainBoxShare);
        boxes.push_back(m.boxesPer10Floor);
        floor.push_back(m.floorShare);
    }
    EXPECT_EQ(Median(moves), 47);
    EXPECT_EQ(Median(boxMoves), 21);
    EXPECT_NEAR(Median(walking), 0.57, 0.005);
    EXPECT_NEAR(Median(branching), 1.41, 0.005);
    EXPECT_NEAR(Median(choices), 2.8, 0.005);
    EXPECT_NEAR(Median(plain), 0.46, 0.005);
    EXPECT_NEAR(Median(boxes), 3.6, 0.05);
    EXPECT_EQ(Median(floor), 1);
}

TEST(Rating, GradesRiseWithTheScore) {
    EXPECT_EQ(GradeOf(0), Grade::Novice);
    EXPECT_EQ(GradeName(GradeOf(1e9)), "Master");
    Grade last = Grade::Novice;
    for (double score = 0; score < 200; score += 1) {
        EXPECT_GE(GradeOf(score), last);
        last = GradeOf(score);
    }
    EXPECT_EQ(last, Grade::Master);
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kelvarin_rate_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// The command prints what Rate measures and exits as check does.
TEST(CliRate, PrintsTheMeasuresAndExitsAsCheckDoes) {
    using test::CliCommand;
    using test::RunShell;
    const test::ShellResult json = RunShell(CliCommand("rate --builtin 3 --json 2>/dev/null"));
    ASSERT_EQ(json.status, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    const RateResult direct = RateOf(*testing::Builtin(3));
    EXPECT_EQ(parsed["outcome"], "solved");
    EXPECT_EQ(parsed["measures"]["moves"], direct.measures.moves);
    EXPECT_EQ(parsed["measures"]["boxMoves"], direct.measures.boxMoves);
    EXPECT_EQ(parsed["measures"]["solvableConfigurations"], direct.measures.solvableConfigurations);
    EXPECT_EQ(parsed["measures"]["grade"], GradeName(GradeOf(direct.measures.score)));

    const test::ShellResult text = RunShell(CliCommand("rate --builtin 3 2>/dev/null"));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("grade: "), std::string::npos);
    EXPECT_NE(text.out.find("branching"), std::string::npos);

    const std::string stuck = TempPath("stuck.kvn");
    std::ofstream(stuck) << "######\n#@HC-#\n######\n";
    EXPECT_EQ(RunShell(CliCommand("rate --file " + stuck + " 2>/dev/null")).status, 3);
    EXPECT_EQ(RunShell(CliCommand("rate --builtin 6 --max-states 10 2>/dev/null")).status, 4);
    EXPECT_EQ(
        RunShell(CliCommand("rate --file " + TempPath("missing.kvn") + " 2>/dev/null")).status, 1);
    EXPECT_EQ(RunShell(CliCommand("rate --builtin 3 --bogus 2>/dev/null")).status, 2);
    std::filesystem::remove(stuck);
}

}  // namespace
}  // namespace kelvarin::rating
