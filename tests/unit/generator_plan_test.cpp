#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_fixture.h"
#include "generator/plan.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::generator {
namespace {

Plan PlanOfText(const std::string& text) {
    auto game = testing::FloorGame();
    EXPECT_EQ(ParsePuzzleText(*game, text), PuzzleFileResult::Loaded) << text;
    return PlanOf(*game);
}

// Built-in 5's plan, and the same puzzle turned and mirrored (each box's
// opening with it), drawn again by hand.
const std::string kPuzzle =
    "######\n"
    "#--@B#\n"
    "#-#E-#\n"
    "#-g#-#\n"
    "#d---#\n"
    "######\n";

struct Case {
    const char* what;
    std::string text;
    double least;  // similarity at least
    double below;  // and below
};

TEST(GeneratorPlan, SimilarityUnderTurnsMirrorsAndChanges) {
    const Case cases[] = {
        {"itself", kPuzzle, 1, 1.01},
        {"mirrored left to right", "######\n#B@--#\n#-G#-#\n#-#e-#\n#---d#\n######\n", 1, 1.01},
        {"turned a quarter clockwise", "######\n#a---#\n#-h#-#\n#-#F@#\n#---C#\n######\n", 1, 1.01},
        {"the player elsewhere", "######\n#-@-B#\n#-#E-#\n#-g#-#\n#d---#\n######\n", 1, 1.01},
        {"one box turned", "######\n#--@B#\n#-#E-#\n#-e#-#\n#d---#\n######\n", 0.85, 0.95},
        {"another room", "######\n#B--@#\n#E---#\n#---g#\n#--d-#\n######\n", 0, 0.8},
        {"floor out of reach counts as wall",
         "########\n#--@B#-#\n#-#E-#-#\n#-g#-#-#\n#d---#-#\n########\n", 1, 1.01},
    };
    const Plan plan = PlanOfText(kPuzzle);
    for (const Case& c : cases) {
        const double similarity = PlanSimilarity(plan, PlanOfText(c.text));
        EXPECT_GE(similarity, c.least) << c.what;
        EXPECT_LT(similarity, c.below) << c.what;
    }
}

TEST(GeneratorPlan, ASmallerPlanInsideALargerOneIsMeasuredOverBoth) {
    // Twice the floor: at best half of the squares that matter agree.
    const Plan small = PlanOfText("#####\n#@GC#\n#####\n");
    const Plan large = PlanOfText("########\n#@GC---#\n########\n");
    EXPECT_DOUBLE_EQ(PlanSimilarity(small, large), 0.5);
    EXPECT_DOUBLE_EQ(PlanSimilarity(large, small), 0.5);
}

}  // namespace
}  // namespace kelvarin::generator
