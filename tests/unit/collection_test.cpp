/*
 * Checks the puzzles folder of the source tree against its index.json. ReadCollection loads each
 * listed file into a game and keeps it beside its index entry; each test reads the collection
 * afresh. The tests then replay the stored solutions, compare the puzzles with one another, and
 * rate a few again to see that the stored measures still come out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "cli_process.h"
#include "game_fixture.h"
#include "generator/plan.h"
#include "model/completion.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_file.h"
#include "rating/rating.h"

namespace kelvarin {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(KELVARIN_SOURCE_DIR) / "puzzles";

// The game is held by a unique_ptr, so a Shipped can be moved, as the sort below does, but not
// copied.
struct Shipped {
    nlohmann::json entry;
    std::unique_ptr<GameState> game;
};

// Keeps the order of the index, which the check on grades and scores relies on. A file that fails
// to load is reported by name and still added, so entries and games stay paired.
std::vector<Shipped> ReadCollection() {
    const auto index = nlohmann::json::parse(test::ReadWholeFile(kFolder / "index.json"));
    std::vector<Shipped> shipped;
    for (const auto& entry : index["puzzles"]) {
        auto game = testing::FloorGame();
        const std::string name = entry["name"];
        EXPECT_EQ(ParsePuzzleText(*game, test::ReadWholeFile(kFolder / name)),
                  PuzzleFileResult::Loaded)
            << name;
        shipped.push_back({entry, std::move(game)});
    }
    return shipped;
}

// The index lists exactly the files, each as it is: its size, a solution
// of its moves that solves it, measures that keep the collection's rules,
// and its grade; ordered by grade, then by score.
TEST(Collection, TheIndexHoldsWhatEachFileIs) {
    const std::vector<Shipped> shipped = ReadCollection();
    // Sets make the comparison independent of the order in which the directory is read. Files with
    // another extension, index.json among them, are passed over.
    std::set<std::string> files;
    for (const auto& file : fs::directory_iterator(kFolder)) {
        if (file.path().extension() == ".kvn") files.insert(file.path().filename().string());
    }
    std::set<std::string> listed;
    for (const Shipped& s : shipped) listed.insert(s.entry["name"].get<std::string>());
    EXPECT_EQ(listed, files);
    EXPECT_GE(shipped.size(), 60u);

    // Each starts at the far end of its range, so the first puzzle replaces both. Only widths are
    // counted, not heights.
    int smallest = BoardSize;
    int largest = 0;
    // Pairs compare by grade first and by score only within a grade: (1, 9.0) may come before (2,
    // 3.0), but (2, 3.0) may not come before (2, 1.0). The starting score is far below zero so
    // that the first puzzle passes, and equal places are allowed.
    std::pair<int, double> last{0, -1e9};
    for (const Shipped& s : shipped) {
        const auto& e = s.entry;
        const std::string name = e["name"];
        EXPECT_EQ(s.game->width, e["width"]) << name;
        EXPECT_EQ(s.game->height, e["height"]) << name;
        smallest = std::min(smallest, s.game->width);
        largest = std::max(largest, s.game->width);
        // The replay changes the game, so it is played on a copy and the loaded one keeps its
        // starting position.
        auto played = std::make_unique<GameState>(*s.game);
        const std::string solution = e["solution"];
        ReplaySolution(*played, solution, [] {});
        EXPECT_EQ(played->historyPosition, e["moves"]) << name;
        EXPECT_EQ(IsSolved(*played), 1) << name;
        const auto& m = e["measures"];
        EXPECT_EQ(m["moves"], e["moves"]) << name;
        EXPECT_EQ(m["boxMoves"], e["boxMoves"]) << name;
        EXPECT_LE(m["walkingShare"].get<double>(), 0.65) << name;
        EXPECT_EQ(m["wallLines"], 0) << name;
        const double score = m["score"];
        // The grade is worked out again from the stored score, so a change to the grade limits
        // shows up here until the index is made anew.
        EXPECT_EQ(e["grade"], rating::GradeName(rating::GradeOf(score))) << name;
        const std::pair<int, double> place{static_cast<int>(rating::GradeOf(score)), score};
        EXPECT_LE(last, place) << name;
        last = place;
    }
    EXPECT_EQ(smallest, 6);
    EXPECT_GE(largest, 16);
}

// No two puzzles are one to a player.
TEST(Collection, NoPuzzleIsANearCopyOfAnother) {
    const std::vector<Shipped> shipped = ReadCollection();
    std::vector<generator::Plan> plans;
    for (const Shipped& s : shipped) plans.push_back(generator::PlanOf(*s.game));
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // Stopping j below i takes each pair once and never a puzzle with itself: three puzzles
        // give (1,0), (2,0) and (2,1). Sixty give 1770 comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_LT(generator::PlanSimilarity(plans[i], plans[j]), generator::NearCopySimilarity)
                << shipped[i].entry["name"] << " " << shipped[j].entry["name"];
        }
    }
}

// Rate measures again what the index says, on the quickest few, and finds
// the same solution.
TEST(Collection, RateMeasuresWhatTheIndexSays) {
    std::vector<Shipped> shipped = ReadCollection();
    // The stored number of configurations serves as the measure of how long rating takes, so the
    // cheapest puzzles come first.
    std::sort(shipped.begin(), shipped.end(), [](const Shipped& a, const Shipped& b) {
        return a.entry["measures"]["configurations"] < b.entry["measures"]["configurations"];
    });
    for (std::size_t i = 0; i < std::min<std::size_t>(6, shipped.size()); ++i) {
        const auto& m = shipped[i].entry["measures"];
        const rating::RateResult rated = rating::Rate(*shipped[i].game, {});
        // Without a solution the measures below would mean nothing, so the test ends here.
        ASSERT_EQ(rated.outcome, solver::Outcome::Solved);
        EXPECT_EQ(rated.measures.moves, m["moves"]);
        EXPECT_EQ(rated.measures.boxMoves, m["boxMoves"]);
        EXPECT_EQ(rated.measures.configurations, m["configurations"]);
        EXPECT_EQ(rated.measures.solvableConfigurations, m["solvableConfigurations"]);
        // Counts must match exactly, while the two fractional measures may differ by 1e-4.
        EXPECT_NEAR(rated.measures.walkingShare, m["walkingShare"].get<double>(), 1e-4);
        EXPECT_NEAR(rated.measures.score, m["score"].get<double>(), 1e-4);
        // The puzzle's own solution, whatever the threads the index was made on.
        EXPECT_EQ(rated.solution, shipped[i].entry["solution"]);
    }
}

}  // namespace
}  // namespace kelvarin
