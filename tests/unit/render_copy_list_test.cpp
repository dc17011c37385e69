/*
 * Checks which rectangles of the tile atlas are copied to draw each cell code, and in what order.
 * PiecesOf gives the copies relative to one square, and ForEachBoardCopy shifts them to the
 * square's place on the board. The expected copies are rebuilt here from a table of code runs, so
 * the two descriptions must agree. Order matters throughout, because later pieces are painted over
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/game_state.h"
#include "render/copy_list.h"

namespace kelvarin {
namespace {

// The player tile starts at (0, 212) in the atlas, and this takes its middle from (16, 16) on, so
// 212 + 16 = 228. The 21 pixels hold the 19-pixel black square and a white edge of one pixel.
constexpr TileCopy PlayerPiece{16, 228, 16, 16, 21, 21};

// Only the first count entries are meaningful, so the rest of the array is left out of the
// comparison.
std::vector<TileCopy> CopiesOf(CellCode code) {
    const CellPieces pieces = PiecesOf(code);
    return {pieces.copies.begin(), pieces.copies.begin() + pieces.count};
}

std::vector<TileCopy> BoardCopies(const Board& board) {
    std::vector<TileCopy> copies;
    ForEachBoardCopy(board, [&](const TileCopy& copy) { copies.push_back(copy); });
    return copies;
}

Board FloorBoard() {
    Board board;
    board.fill(Floor);
    return board;
}

TEST(CopyList, WorkedExamplesCopyTheirPiecesInOrder) {
    // The small box comes from column 1, row 3 of the atlas, 8 pixels in: 53 + 8 = 61 and 159 + 8
    // = 167. Its 37 pixels leave out the outer 8 on each side, so the large box's band stays
    // visible.
    EXPECT_EQ(
        CopiesOf(MarkedLargeE_MarkedSmallE_Player),
        (std::vector<TileCopy>{{53, 106, 0, 0, 53, 53}, {61, 167, 8, 8, 37, 37}, PlayerPiece}));
    EXPECT_EQ(
        CopiesOf(MarkedLargeS_MarkedSmallW_Player),
        (std::vector<TileCopy>{{159, 106, 0, 0, 53, 53}, {8, 167, 8, 8, 37, 37}, PlayerPiece}));
    EXPECT_EQ(CopiesOf(SmallW_Player), (std::vector<TileCopy>{{0, 53, 0, 0, 53, 53}, PlayerPiece}));
}

// The pieces of every code as the painting table lists them: a run of codes,
// the atlas row of its first tile, the atlas row of its inner small box (-1
// for none) and whether the player piece follows. Box openings run E, S, W, N
// within a run of four; the runs of twelve list (large, small) pairs.
enum Opening { E, S, W, N };
// Indexed by Opening. The atlas columns run W, E, N, S instead, so S, for example, maps to column
// 3.
constexpr std::array<int, 4> AtlasColumnOf{1, 3, 0, 2};
// Each large opening is paired with three small ones, leaving out the opposite side: E with W, or
// S with N, does not occur.
constexpr std::array<std::array<Opening, 2>, 12> NestOpenings{{
    {E, E},
    {E, S},
    {E, N},
    {S, E},
    {S, S},
    {S, W},
    {W, S},
    {W, W},
    {W, N},
    {N, E},
    {N, W},
    {N, N},
}};

// Both first and last belong to the run.
struct CodeRun {
    int first, last;
    int tileRow, smallRow;
    bool player;
};

// The runs cover codes 3 to 98 without a gap. Atlas rows 0 and 2 hold large boxes, rows 1 and 3
// small ones.
constexpr CodeRun BoxRuns[] = {
    {3, 6, 0, -1, false},  {7, 10, 1, -1, false}, {11, 14, 2, -1, false}, {15, 18, 3, -1, false},
    {19, 30, 2, 3, true},  {31, 34, 2, 3, false}, {35, 38, 2, -1, true},  {39, 42, 3, -1, true},
    {43, 54, 0, 3, true},  {55, 58, 0, 3, false}, {59, 62, 0, -1, true},  {63, 74, 2, 1, true},
    {75, 78, 2, 1, false}, {79, 82, 1, -1, true}, {83, 94, 0, 1, true},   {95, 98, 0, 1, false},
};

std::vector<TileCopy> ExpectedCopies(const CodeRun& run, int code) {
    const int index = code - run.first;
    // Twelve codes span a difference of 11. In a run of four the inner box, if there is one, opens
    // the same way as the outer. Code 24 in the run from 19 has index 5, the pair {S, W}, which
    // gives tiles (159, 106) and (8, 167) and then the player.
    const bool nestRun = run.last - run.first == 11;
    const Opening outer = nestRun ? NestOpenings[index][0] : static_cast<Opening>(index);
    const Opening inner = nestRun ? NestOpenings[index][1] : outer;
    std::vector<TileCopy> copies{{AtlasColumnOf[outer] * 53, run.tileRow * 53, 0, 0, 53, 53}};
    if (run.smallRow >= 0)
        copies.push_back({AtlasColumnOf[inner] * 53 + 8, run.smallRow * 53 + 8, 8, 8, 37, 37});
    if (run.player) copies.push_back(PlayerPiece);
    return copies;
}

TEST(CopyList, EveryBoxCodeCopiesThePiecesOfItsRun) {
    for (const CodeRun& run : BoxRuns) {
        for (int code = run.first; code <= run.last; ++code) {
            EXPECT_EQ(CopiesOf(static_cast<CellCode>(code)), ExpectedCopies(run, code)) << code;
        }
    }
}

TEST(CopyList, PlainSquaresCopyOneWholeTileAndNonCodesNothing) {
    EXPECT_EQ(CopiesOf(Wall), (std::vector<TileCopy>{{53, 212, 0, 0, 53, 53}}));
    // A player on bare floor is the whole tile, not the cut-out piece laid over boxes.
    EXPECT_EQ(CopiesOf(Player), (std::vector<TileCopy>{{0, 212, 0, 0, 53, 53}}));
    EXPECT_EQ(CopiesOf(Floor), (std::vector<TileCopy>{{159, 212, 0, 0, 53, 53}}));
    // The counter is an int because a one-byte counter could never pass 255 and end the loop.
    for (int byte = CellCodeCount; byte <= 255; ++byte) {
        EXPECT_EQ(PiecesOf(static_cast<CellCode>(byte)).count, 0) << byte;
    }
}

// The spare tile, column 2 of row 4, has the same pixels as the large box open east, so comparing
// pictures would not reveal a copy taken from it.
TEST(CopyList, NoCodeCopiesFromTheSpareTile) {
    for (int byte = 0; byte <= 255; ++byte) {
        for (const TileCopy& copy : CopiesOf(static_cast<CellCode>(byte))) {
            const bool overlapsX = copy.srcX < 3 * 53 && copy.srcX + copy.width > 2 * 53;
            // Row 4 is the last row of the atlas, so no lower bound is needed.
            const bool overlapsY = copy.srcY + copy.height > 4 * 53;
            EXPECT_FALSE(overlapsX && overlapsY) << byte;
        }
    }
}

TEST(BoardCopies, FloorBoardCopiesTheFloorTileOncePerSquareInRowOrder) {
    const std::vector<TileCopy> copies = BoardCopies(FloorBoard());
    ASSERT_EQ(copies.size(), 2500u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const int row = static_cast<int>(i) / 50;
        const int col = static_cast<int>(i) % 50;
        ASSERT_EQ(copies[i], (TileCopy{159, 212, col * 53, row * 53, 53, 53})) << i;
    }
}

TEST(BoardCopies, NonCodeByteIsSkippedWhileItsNeighboursAreDrawn) {
    Board board = FloorBoard();
    board[CellIndex(7, 9)] = static_cast<CellCode>(255);
    board[CellIndex(7, 10)] = LargeS_MarkedSmallW_Player;
    const std::vector<TileCopy> copies = BoardCopies(board);
    // One square of 2500 draws nothing, leaving 2499, and the nest draws three copies instead of
    // one, adding 2.
    ASSERT_EQ(copies.size(), 2499u + 2u);
    // Squares before (7, 9) lie one copy each in row order; (7, 9) has none,
    // so (7, 10) starts where (7, 9) would have.
    const std::size_t at = 7 * 50 + 9;
    EXPECT_EQ(copies[at - 1], (TileCopy{159, 212, 8 * 53, 7 * 53, 53, 53}));
    EXPECT_EQ(copies[at], (TileCopy{159, 0, 10 * 53, 7 * 53, 53, 53}));
    EXPECT_EQ(copies[at + 1], (TileCopy{8, 167, 10 * 53 + 8, 7 * 53 + 8, 37, 37}));
    EXPECT_EQ(copies[at + 2], (TileCopy{16, 228, 10 * 53 + 16, 7 * 53 + 16, 21, 21}));
    EXPECT_EQ(copies[at + 3], (TileCopy{159, 212, 11 * 53, 7 * 53, 53, 53}));
    for (const TileCopy& copy : copies) {
        // The skipped square covers x from 477 to 529 and y from 371 to 423. Touching edges do not
        // count, so the neighbour starting at x = 530 passes.
        const bool coversSkipped = copy.dstX < 10 * 53 && copy.dstX + copy.width > 9 * 53 &&
                                   copy.dstY < 8 * 53 && copy.dstY + copy.height > 7 * 53;
        EXPECT_FALSE(coversSkipped);
    }
}

}  // namespace
}  // namespace kelvarin
