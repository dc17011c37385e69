/*
 * Checks MovePlayer over whole ranges of input instead of samples. Most tests put a code P on the
 * player's square and a code Q on the neighbour in the direction of the move, make one move, and
 * look at the result, both squares and the recorded letter. The expected answers come from
 * hand-written tables, from the rule that boxes are neither lost nor changed, and from the
 * symmetry between directions, so an error in one source shows up against the others. The last
 * tests cover the board's edge, bad directions and the history counters.
 */
#include "model/moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game_fixture.h"
#include "model/cell_content.h"

namespace kelvarin {
namespace {

using testing::GameWithPlayer;

// The accepted pairs for each direction, as listed for the rules: the codes
// of P that step and their accepted Q, the codes of P that carry a small box
// and their accepted Q; every other player code carries its large box onto
// Floor only.
struct DirectionTable {
    // Also serves as an index into the letter strings in ExpectedLetter.
    Direction direction;
    // The P lists must not overlap: ExpectedLetter and ExpectedAccepted look in stepP first, and a
    // code found there is never looked up in smallP.
    std::vector<int> stepP, stepQ, smallP, smallQ;
};

// Each row holds 9 codes in stepP, 9 in stepQ, 14 in smallP and 3 in smallQ; the totals checked in
// the first test rest on these sizes. Code 1 is Player and 2 is Floor, so 1 is in each stepP and 2
// in each Q list. The other codes differ by row because a box can be left or entered only through
// its open side.
const std::array<DirectionTable, 4> kTables{{
    {Up,
     {1, 30, 38, 42, 54, 62, 74, 82, 94},
     {2, 4, 8, 12, 16, 32, 56, 76, 96},
     {28, 29, 39, 40, 41, 52, 53, 72, 73, 79, 80, 81, 92, 93},
     {2, 4, 12}},
    {Down,
     {1, 23, 36, 40, 47, 60, 67, 80, 87},
     {2, 6, 10, 14, 18, 34, 58, 78, 98},
     {22, 24, 39, 41, 42, 46, 48, 66, 68, 79, 81, 82, 86, 88},
     {2, 6, 14}},
    {Left,
     {1, 26, 37, 41, 50, 61, 70, 81, 90},
     {2, 3, 7, 11, 15, 31, 55, 75, 95},
     {25, 27, 39, 40, 42, 49, 51, 69, 71, 79, 80, 82, 89, 91},
     {2, 3, 11}},
    {Right,
     {1, 19, 35, 39, 43, 59, 63, 79, 83},
     {2, 5, 9, 13, 17, 33, 57, 77, 97},
     {20, 21, 40, 41, 42, 44, 45, 64, 65, 80, 81, 82, 84, 85},
     {2, 5, 13}},
}};

// Far enough from the edge that the neighbour in each direction is on the board, so a refusal here
// comes from the two codes alone.
constexpr int kRow = 10;
constexpr int kCol = 10;

// Asks ContentOf instead of listing the codes, so the tests built on it also depend on ContentOf
// being right.
std::vector<int> PlayerCodes() {
    std::vector<int> codes;
    for (int code = 0; code < CellCodeCount; ++code) {
        if (ContentOf(static_cast<CellCode>(code)).player) codes.push_back(code);
    }
    return codes;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Picks the string by kind of move and the character by direction, which needs Up, Down, Left,
// Right to be 0 to 3. Code 28 going Up is in smallP, so it gives kind 1 and 'U'; LargeE_Player is
// in neither list and gives 'N'.
char ExpectedLetter(const DirectionTable& table, int p) {
    const int kind = Contains(table.stepP, p) ? 0 : Contains(table.smallP, p) ? 1 : 2;
    return std::array{"udlr", "UDLR", "NSWE"}[static_cast<std::size_t>(kind)][table.direction];
}

// Call it with player codes only: any other code would fall through to the large box rule and be
// expected to move onto Floor.
bool ExpectedAccepted(const DirectionTable& table, int p, int q) {
    if (Contains(table.stepP, p)) return Contains(table.stepQ, q);
    if (Contains(table.smallP, p)) return Contains(table.smallQ, q);
    return q == Floor;
}

// Up gives 9, 10 and Right gives 10, 11.
std::pair<int, int> Neighbour(Direction d) { return {kRow + RowStep(d), kCol + ColStep(d)}; }

TEST(MovePlayer, AcceptsExactlyTheTabledPairsWithTheirLetters) {
    for (const DirectionTable& table : kTables) {
        std::array<int, 3> acceptedByKind{};
        for (int p : PlayerCodes()) {
            for (int q = 0; q < CellCodeCount; ++q) {
                // A new game for each pair, because an accepted move changes both squares, the
                // player's position and the history.
                auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(p));
                const auto [qRow, qCol] = Neighbour(table.direction);
                CellAt(*game, qRow, qCol) = static_cast<CellCode>(q);
                const bool expected = ExpectedAccepted(table, p, q);
                ASSERT_EQ(MovePlayer(*game, table.direction), expected ? 1 : 0)
                    << "direction " << table.direction << " P " << p << " Q " << q;
                if (!expected) continue;
                const char letter = ExpectedLetter(table, p);
                EXPECT_EQ(game->history[0], letter) << p << " " << q;
                EXPECT_EQ(game->historyPosition, 1);
                EXPECT_EQ(game->historyLength, 1);
                EXPECT_EQ(game->playerRow, qRow);
                EXPECT_EQ(game->playerCol, qCol);
                const std::string kinds = "udlrUDLRNSWE";
                // The string holds four letters for each kind, so the index divided by 4 is the
                // kind: 'U' is at 4 and gives 1, 'E' is at 11 and gives 2.
                ++acceptedByKind[kinds.find(letter) / 4];
            }
        }
        // 9 * 9 = 81 steps and 14 * 3 = 42 small box moves; the other 42 player codes take their
        // large box onto Floor only, which gives 42 * 1. A code added to or dropped from a table
        // changes these numbers.
        EXPECT_EQ(acceptedByKind, (std::array<int, 3>{81, 42, 42})) << table.direction;
    }
}

// The squares after a move, read from the contents: each box keeps its mark
// and opening, and the player ends in the destination.
TEST(MovePlayer, KeepsEveryBoxAndPutsThePlayerInTheDestination) {
    for (const DirectionTable& table : kTables) {
        for (int p : PlayerCodes()) {
            for (int q = 0; q < CellCodeCount; ++q) {
                auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(p));
                const auto [qRow, qCol] = Neighbour(table.direction);
                CellAt(*game, qRow, qCol) = static_cast<CellCode>(q);
                if (MovePlayer(*game, table.direction) == 0) continue;
                const CellContent pBefore = ContentOf(static_cast<CellCode>(p));
                const CellContent qBefore = ContentOf(static_cast<CellCode>(q));
                const CellContent pAfter = ContentOf(CellAt(*game, kRow, kCol));
                const CellContent qAfter = ContentOf(CellAt(*game, qRow, qCol));
                ASSERT_TRUE(IsCellCode(CellAt(*game, kRow, kCol)));
                ASSERT_TRUE(IsCellCode(CellAt(*game, qRow, qCol)));
                EXPECT_FALSE(pAfter.player);
                EXPECT_TRUE(qAfter.player);
                // Whatever left P arrived in Q, and Q's own boxes stayed.
                auto boxes = [](const CellContent& a, const CellContent& b) {
                    // Collects the boxes of both squares together as size, mark and opening. A
                    // multiset keeps duplicates, so two equal boxes that became one would be
                    // noticed. Which square a box ends on does not show here; the worked examples
                    // check that.
                    std::multiset<std::tuple<bool, bool, int>> set;
                    for (const Box& box : {a.large, b.large}) {
                        if (box.present) set.insert({true, box.marked, static_cast<int>(box.open)});
                    }
                    for (const Box& box : {a.small, b.small}) {
                        if (box.present)
                            set.insert({false, box.marked, static_cast<int>(box.open)});
                    }
                    return set;
                };
                EXPECT_EQ(boxes(pBefore, qBefore), boxes(pAfter, qAfter)) << p << " " << q;
            }
        }
    }
}

// Covers the pairs in which at least one byte is no cell code. The first inner loop takes each P
// with a Q beyond the codes; the second takes the valid Q and runs only when P itself is beyond
// them, since pairs of two valid codes are checked by the tests above.
TEST(MovePlayer, IsSafeForEveryByteOnEitherSquare) {
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        for (int p = 0; p < 256; ++p) {
            for (int q = CellCodeCount; q < 256; ++q) {
                auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(p));
                const auto [qRow, qCol] = Neighbour(direction);
                CellAt(*game, qRow, qCol) = static_cast<CellCode>(q);
                EXPECT_EQ(MovePlayer(*game, direction), 0) << p << " " << q;
            }
            if (p < CellCodeCount) continue;
            for (int q = 0; q < CellCodeCount; ++q) {
                auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(p));
                const auto [qRow, qCol] = Neighbour(direction);
                CellAt(*game, qRow, qCol) = static_cast<CellCode>(q);
                EXPECT_EQ(MovePlayer(*game, direction), 0) << p << " " << q;
            }
        }
    }
}

// Turns the openings and keeps marks and the player, so LargeN becomes LargeE. The code must be a
// valid one, as it goes through ContentOf and back through CodeOf.
CellCode Rotated(CellCode code) {
    CellContent content = ContentOf(code);
    content.large.open = TurnClockwise(content.large.open);
    content.small.open = TurnClockwise(content.small.open);
    return CodeOf(content);
}

// A quarter turn clockwise takes Up to Right, Right to Down, Down to Left.
Direction TurnedClockwise(Direction d) {
    // Listed in the order of the enum values Up, Down, Left, Right; if that order changes, this
    // array must change with it.
    constexpr std::array<Direction, 4> turned{Right, Left, Up, Down};
    return turned[static_cast<std::size_t>(d)];
}

// Plays each pair twice, once as it is and once with both squares and the direction turned, and
// expects the turned result. This carries the worked examples, which all go Up, over to the other
// directions.
TEST(MovePlayer, DirectionsAreQuarterTurnsOfEachOther) {
    const std::string letters = "udlrUDLRNSWE";
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        const Direction turned = TurnedClockwise(direction);
        for (int p : PlayerCodes()) {
            for (int q = 0; q < CellCodeCount; ++q) {
                auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(p));
                auto [qRow, qCol] = Neighbour(direction);
                CellAt(*game, qRow, qCol) = static_cast<CellCode>(q);
                auto turnedGame = GameWithPlayer(kRow, kCol, Rotated(static_cast<CellCode>(p)));
                auto [tRow, tCol] = Neighbour(turned);
                CellAt(*turnedGame, tRow, tCol) = Rotated(static_cast<CellCode>(q));
                const int moved = MovePlayer(*game, direction);
                // Refusals must agree as well, so the comparison comes before the refused pairs
                // are skipped.
                ASSERT_EQ(MovePlayer(*turnedGame, turned), moved) << d << " " << p << " " << q;
                if (!moved) continue;
                EXPECT_EQ(Rotated(CellAt(*game, qRow, qCol)), CellAt(*turnedGame, tRow, tCol));
                EXPECT_EQ(Rotated(CellAt(*game, kRow, kCol)), CellAt(*turnedGame, kRow, kCol));
                const auto index = letters.find(game->history[0]);
                // Keeps the group of four and swaps the place within it: for 'U' at index 4 turned
                // to Right, 4 - 0 + 3 = 7, which is 'R'.
                EXPECT_EQ(turnedGame->history[0], letters[index - index % 4 + turned]);
            }
        }
    }
}

// The codes are plain integers so that a case can mix named codes with bare numbers.
struct WorkedMove {
    int p;
    int q;
    Direction direction;
    int pAfter;
    int qAfter;
    char letter;
};

TEST(MovePlayer, WorkedExamples) {
    // Read {28, LargeS, Up, 14, 46, 'U'} like this: the large box open to the north stays behind
    // as 14, while the small box and the player enter LargeS, and together they make 46.
    const WorkedMove cases[] = {
        // Steps Up into every box open to the south, and out of nests.
        {Player, Floor, Up, Floor, Player, 'u'},
        {Player, LargeS, Up, Floor, LargeS_Player, 'u'},
        {Player, SmallS, Up, Floor, SmallS_Player, 'u'},
        {Player, MarkedLargeS, Up, Floor, MarkedLargeS_Player, 'u'},
        {Player, MarkedSmallS, Up, Floor, MarkedSmallS_Player, 'u'},
        {Player, MarkedLargeS_MarkedSmallS, Up, Floor, MarkedLargeS_MarkedSmallS_Player, 'u'},
        {Player, LargeS_MarkedSmallS, Up, Floor, 47, 'u'},
        {Player, MarkedLargeS_SmallS, Up, Floor, 67, 'u'},
        {Player, LargeS_SmallS, Up, Floor, 87, 'u'},
        {30, Floor, Up, 34, Player, 'u'},
        {38, Floor, Up, 14, Player, 'u'},
        {42, Floor, Up, 18, Player, 'u'},
        {54, Floor, Up, 58, Player, 'u'},
        {62, Floor, Up, 6, Player, 'u'},
        {74, Floor, Up, 78, Player, 'u'},
        {82, Floor, Up, 10, Player, 'u'},
        {94, Floor, Up, 98, Player, 'u'},
        // From one box straight into another.
        {LargeN_Player, SmallS, Up, LargeN, SmallS_Player, 'u'},
        // Small box moves Up: onto Floor, into LargeS, into MarkedLargeS.
        {28, Floor, Up, 14, 39, 'U'},
        {28, LargeS, Up, 14, 46, 'U'},
        {29, MarkedLargeS, Up, 14, 24, 'U'},
        {40, LargeS, Up, Floor, 47, 'U'},
        {53, Floor, Up, 6, 41, 'U'},
        {72, MarkedLargeS, Up, 14, 66, 'U'},
        {73, LargeS, Up, 14, 88, 'U'},
        {81, MarkedLargeS, Up, Floor, 68, 'U'},
        {92, Floor, Up, 6, 79, 'U'},
        {93, LargeS, Up, 6, 88, 'U'},
        // The closed north wall of the large box holds the small box.
        {MarkedLargeE_MarkedSmallN_Player, Floor, Up, Floor, MarkedLargeE_MarkedSmallN_Player, 'N'},
        {LargeE_Player, Floor, Up, Floor, LargeE_Player, 'N'},
    };
    for (const WorkedMove& c : cases) {
        auto game = GameWithPlayer(kRow, kCol, static_cast<CellCode>(c.p));
        const auto [qRow, qCol] = Neighbour(c.direction);
        CellAt(*game, qRow, qCol) = static_cast<CellCode>(c.q);
        ASSERT_EQ(MovePlayer(*game, c.direction), 1) << c.p << " " << c.q;
        EXPECT_EQ(CellAt(*game, kRow, kCol), c.pAfter) << c.p << " " << c.q;
        EXPECT_EQ(CellAt(*game, qRow, qCol), c.qAfter) << c.p << " " << c.q;
        EXPECT_EQ(game->history[0], c.letter) << c.p << " " << c.q;
    }
}

TEST(MovePlayer, RefusesBadDirectionsAndMovesOffTheBoard) {
    struct Case {
        // The direction is an int so that -1 and 4, one below and one above the valid range, can
        // be listed.
        int row, col, direction;
    };
    // The first four leave the board at each of its edges, for example from row 0 to row -1. The
    // next two have room to move and fail on the direction alone.
    const Case cases[] = {{0, 5, Up}, {49, 5, Down}, {5, 0, Left}, {5, 49, Right},
                          {5, 5, -1}, {5, 5, 4},     {0, 0, Up},   {49, 49, Right}};
    for (const Case& c : cases) {
        auto game = GameWithPlayer(c.row, c.col, Player);
        const auto before = *game;
        EXPECT_EQ(MovePlayer(*game, static_cast<Direction>(c.direction)), 0);
        EXPECT_EQ(std::memcmp(&before, game.get(), sizeof(GameState)), 0);
    }
    auto game = GameWithPlayer(5, 5, Player);
    CellAt(*game, 5, 5) = Floor;  // the player's square does not hold the player
    EXPECT_EQ(MovePlayer(*game, Up), 0);
}

TEST(MovePlayer, RefusesPastAFullHistoryAndKeepsItUndoable) {
    auto game = GameWithPlayer(5, 5, Player);
    // One free slot is left. The first move fills it and brings the position to HistoryCapacity;
    // the second has Floor ahead and is refused only because its letter has no place. If it moved
    // the player anyway, undo could not take it back.
    game->historyPosition = HistoryCapacity - 1;
    game->historyLength = HistoryCapacity - 1;
    EXPECT_EQ(MovePlayer(*game, Right), 1);
    EXPECT_EQ(game->history[HistoryCapacity - 1], 'r');
    EXPECT_EQ(game->historyPosition, HistoryCapacity);
    const auto before = *game;
    EXPECT_EQ(MovePlayer(*game, Right), 0);
    EXPECT_EQ(std::memcmp(&before, game.get(), sizeof(GameState)), 0);
}

TEST(MovePlayer, AMoveAfterUndosEndsTheRedoList) {
    auto game = GameWithPlayer(5, 5, Player);
    // Slots 2 to 4 stand for moves that were undone. The new move overwrites slot 2 and cuts the
    // length from 5 to 3, so the old letters in slots 3 and 4 can no longer be redone.
    game->historyPosition = 2;
    game->historyLength = 5;
    ASSERT_EQ(MovePlayer(*game, Down), 1);
    EXPECT_EQ(game->history[2], 'd');
    EXPECT_EQ(game->historyPosition, 3);
    EXPECT_EQ(game->historyLength, 3);
}

}  // namespace
}  // namespace kelvarin
