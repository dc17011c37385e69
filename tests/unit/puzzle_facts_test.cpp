#include "puzzles/puzzle_facts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "game_fixture.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {
namespace {

std::unique_ptr<GameState> Parsed(std::string_view text) {
    auto game = std::make_unique<GameState>();
    EXPECT_EQ(ParsePuzzleText(*game, text), PuzzleFileResult::Loaded) << text;
    return game;
}

TEST(PuzzleFacts, PlayerLeavesOnlyThroughAGapTowardsTheFloorAroundThePuzzle) {
    struct Case {
        std::string_view text;
        bool canLeave;
    };
    const Case cases[] = {
        {"#####\n#@ H#\n#####", false},
        {"####\n#@  \n####", true},             // a gap in the east wall
        {"#####\n#@\n#####", true},             // a short line leaves floor up to the width
        {"###\n#@#\n# #", true},                // a gap in the bottom wall
        {"# #\n#@#\n###", false},               // row 0 is the board's edge: no way up from it
        {"######\n#@#  \n######", false},       // the gap is behind a wall the player cannot pass
        {"######\n#@a   \n######", true},       // boxes do not close the wall
        {"#####\n#@ ##\n## # \n#####", false},  // corners do not connect
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerCanLeaveRectangle(*Parsed(c.text)), c.canLeave) << c.text;
}

TEST(PuzzleFacts, CountsBoxesBySizeAndMarkNestedOnesIncluded) {
    const auto drawn = Parsed("#aAbB@\n#eEEfF#\n#GHdgg#");
    const BoxCounts counts = CountBoxes(*drawn);
    EXPECT_EQ(counts.large, 3);
    EXPECT_EQ(counts.markedLarge, 2);
    EXPECT_EQ(counts.small, 4);
    EXPECT_EQ(counts.markedSmall, 5);
    EXPECT_TRUE(TooManyMarkedSmallBoxes(counts));

    auto nested = testing::Builtin(1);
    ReplaySolution(*nested, "uldrr", [] {});  // the player in the small box in the large box
    const BoxCounts inside = CountBoxes(*nested);
    EXPECT_EQ(inside.markedLarge, 1);
    EXPECT_EQ(inside.markedSmall, 1);
    EXPECT_EQ(inside.large + inside.small, 0);
    EXPECT_FALSE(TooManyMarkedSmallBoxes(inside));
}

}  // namespace
}  // namespace kelvarin
