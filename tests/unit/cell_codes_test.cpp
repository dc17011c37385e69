/*
 * Checks the numbering of cell codes, the three mappings that turn one code into another, and the
 * test for a solved board. ContentOf and CodeOf are compared with a written table first and then
 * run as a round trip over the codes below CellCodeCount. The mappings and IsSolved are tried with
 * all 256 byte values, so values past the last code are covered too. The expected sets spell out
 * code numbers, so renumbering the codes means changing the tables here as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "model/cell_content.h"
#include "model/code_mappings.h"
#include "model/completion.h"

namespace kelvarin {
namespace {

using testing::FloorGame;

// Sets the presence flag itself, so a case names only the marking and the open side. A box that a
// case leaves out keeps its default.
Box B(bool marked, Side open) { return Box{true, marked, open}; }

TEST(CellContent, NamedCodesHoldWhatTheirNamesSay) {
    struct Case {
        CellCode code;
        CellContent content;
    };
    const Case cases[] = {
        {Wall, {.wall = true}},
        {Player, {.player = true}},
        {Floor, {}},
        {LargeE, {.large = B(false, Side::E)}},
        {SmallN, {.small = B(false, Side::N)}},
        {MarkedLargeS, {.large = B(true, Side::S)}},
        {MarkedSmallW, {.small = B(true, Side::W)}},
        {MarkedLargeE_MarkedSmallS_Player,
         {.large = B(true, Side::E), .small = B(true, Side::S), .player = true}},
        {MarkedLargeW_MarkedSmallN_Player,
         {.large = B(true, Side::W), .small = B(true, Side::N), .player = true}},
        {MarkedLargeN_MarkedSmallN, {.large = B(true, Side::N), .small = B(true, Side::N)}},
        {MarkedLargeS_Player, {.large = B(true, Side::S), .player = true}},
        {MarkedSmallE_Player, {.small = B(true, Side::E), .player = true}},
        {LargeE_MarkedSmallS_Player,
         {.large = B(false, Side::E), .small = B(true, Side::S), .player = true}},
        {LargeW_MarkedSmallW, {.large = B(false, Side::W), .small = B(true, Side::W)}},
        {LargeN_Player, {.large = B(false, Side::N), .player = true}},
        {MarkedLargeN_SmallW_Player,
         {.large = B(true, Side::N), .small = B(false, Side::W), .player = true}},
        {MarkedLargeS_SmallS, {.large = B(true, Side::S), .small = B(false, Side::S)}},
        {SmallS_Player, {.small = B(false, Side::S), .player = true}},
        {LargeS_SmallW_Player,
         {.large = B(false, Side::S), .small = B(false, Side::W), .player = true}},
        {LargeN_SmallN, {.large = B(false, Side::N), .small = B(false, Side::N)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentOf(c.code), c.content) << int{c.code};
        EXPECT_EQ(CodeOf(c.content), c.code) << int{c.code};
    }
}

TEST(CellContent, EveryCodeIsADistinctContentThatObeysTheNestingRules) {
    std::set<int> playerCodes;
    for (int code = 0; code < CellCodeCount; ++code) {
        const CellContent c = ContentOf(static_cast<CellCode>(code));
        // The round trip also proves the contents distinct: two codes with equal contents would
        // both come back as one number, and one of them would fail here.
        EXPECT_EQ(CodeOf(c), code);
        if (c.player) playerCodes.insert(code);
        // With no player inside, a small box is nested only when both boxes open to the same side.
        if (c.large.present && c.small.present && !c.player) {
            EXPECT_EQ(c.large.open, c.small.open);
        }
        // With the player inside, three sides are allowed: in a large box open E the small one may
        // open E, N or S, but not W.
        if (c.large.present && c.small.present && c.player) {
            EXPECT_NE(c.small.open, Opposite(c.large.open)) << code;
        }
    }
    std::set<int> expected{1};
    // Both ends belong to the range, so these hold 12, 20, 16 and 16 codes, 65 with code 1. That
    // matches the player alone, in 8 large boxes, in 8 small boxes, and in 12 allowed pairs of
    // sides times 4 markings: 1 + 8 + 8 + 48.
    for (auto [first, last] : {std::pair{19, 30}, {35, 54}, {59, 74}, {79, 94}}) {
        for (int code = first; code <= last; ++code) expected.insert(code);
    }
    EXPECT_EQ(playerCodes, expected);
}

TEST(CodeMappings, AnswerAsTabled) {
    struct Case {
        CellCode (*mapping)(CellCode);
        int in;
        int out;
    };
    // RemoveSmallBox takes the player away along with the box: 42 becomes 18 without its player,
    // yet Floor, not Player, without its small box. A code to which the mapping does not apply
    // gives NoCode.
    const Case cases[] = {
        {RemovePlayer, Player, Floor}, {RemovePlayer, 35, 11},        {RemovePlayer, 42, 18},
        {RemovePlayer, 62, 6},         {RemovePlayer, 79, 7},         {RemovePlayer, 19, 31},
        {RemovePlayer, 54, 58},        {RemovePlayer, 70, 77},        {RemovePlayer, 94, 98},
        {RemovePlayer, 44, NoCode},    {RemovePlayer, 2, NoCode},     {RemovePlayer, 31, NoCode},
        {AddPlayer, Floor, Player},    {AddPlayer, 31, 19},           {AddPlayer, 56, 47},
        {AddPlayer, 78, 74},           {AddPlayer, 10, 82},           {AddPlayer, 0, NoCode},
        {AddPlayer, 1, NoCode},        {AddPlayer, 60, NoCode},       {AddPlayer, 99, NoCode},
        {RemoveSmallBox, 42, Floor},   {RemoveSmallBox, 79, Floor},   {RemoveSmallBox, 21, 11},
        {RemoveSmallBox, 66, 12},      {RemoveSmallBox, 27, 13},      {RemoveSmallBox, 74, 14},
        {RemoveSmallBox, 45, 3},       {RemoveSmallBox, 88, 4},       {RemoveSmallBox, 49, 5},
        {RemoveSmallBox, 92, 6},       {RemoveSmallBox, 59, NoCode},  {RemoveSmallBox, 1, NoCode},
        {RemoveSmallBox, 15, NoCode},  {RemoveSmallBox, 255, NoCode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mapping(static_cast<CellCode>(c.in)), c.out) << "input " << c.in;
    }
}

TEST(CodeMappings, AddAndRemovePlayerAreInversesAndDefinedWhereTabled) {
    int removable = 0;
    int smallBoxes = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const auto code = static_cast<CellCode>(byte);
        const CellCode without = RemovePlayer(code);
        if (without != NoCode) {
            ++removable;
            EXPECT_EQ(AddPlayer(without), code);
        }
        const CellCode with = AddPlayer(code);
        if (with != NoCode) {
            EXPECT_EQ(RemovePlayer(with), code);
        }
        if (RemoveSmallBox(code) != NoCode) ++smallBoxes;
    }
    // Of the 48 nested codes with a player only the 16 with equal sides have a code without one,
    // so 1 + 8 + 8 + 16 = 33. A small box around the player occurs in 48 nested and 8 single
    // codes, which makes 56.
    EXPECT_EQ(removable, 33);
    EXPECT_EQ(smallBoxes, 56);
}

TEST(IsSolved, LooksForMarkedSmallBoxesOutsideMarkedLargeBoxes) {
    std::set<int> unsolving;
    for (int byte = 0; byte < 256; ++byte) {
        // A fresh floor board each time leaves the code under test as the only thing that can make
        // the board unsolved.
        auto game = FloorGame();
        CellAt(*game, 49, 49) = static_cast<CellCode>(byte);  // beyond any puzzle's size
        if (IsSolved(*game) == 0) unsolving.insert(byte);
    }
    std::set<int> expected;
    // These are 4 + 20 = 24 codes: a marked small box alone or in an unmarked large box, 8 without
    // the player and 16 with. Bytes that are no cell code must count as solved.
    for (auto [first, last] : {std::pair{15, 18}, {39, 58}}) {
        for (int code = first; code <= last; ++code) expected.insert(code);
    }
    EXPECT_EQ(unsolving, expected);
}

TEST(IsSolved, WallsAndFloorAloneAreSolved) {
    auto game = FloorGame();
    // The fill overwrites the whole board, so the answer must be 1 even with no player and no
    // marked box present.
    game->board.fill(Wall);
    EXPECT_EQ(IsSolved(*game), 1);
}

}  // namespace
}  // namespace kelvarin
