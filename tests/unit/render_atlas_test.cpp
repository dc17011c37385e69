#include <gtest/gtest.h>

#include <string>

#include "render/atlas.h"

namespace kelvarin {
namespace {

constexpr int T = 53;

// A rectangle inside one tile, inclusive, in tile pixel coordinates.
struct Rect {
    int x0, y0, x1, y1;
};

// Counts the pixels of a colour in a rectangle of the tile at (row, col).
int CountIn(int row, int col, const Rect& r, Rgb colour) {
    int count = 0;
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) count += AtlasPixel(col * T + x, row * T + y) == colour;
    }
    return count;
}

int Area(const Rect& r) { return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1); }

void ExpectFilled(int row, int col, const Rect& r, Rgb colour, const std::string& what) {
    EXPECT_EQ(CountIn(row, col, r, colour), Area(r)) << what << " of tile " << row << "," << col;
}

constexpr Rect WholeTile{0, 0, 52, 52};

// What a tile holds, by its place in the atlas.
enum class Side { W, E, N, S };  // the order of the atlas columns

struct BoxShape {
    int low, high;  // the square
    Rgb colour;
};

// The band of one side of a box, split into its two 7 x 7 ends and the middle.
struct Band {
    Rect firstEnd, middle, secondEnd;
};

Band BandOf(const BoxShape& box, Side side) {
    const int lo = box.low, hi = box.high, in = box.low + 6, out = box.high - 6;
    switch (side) {
        case Side::W:
            return {{lo, lo, in, in}, {lo, in + 1, in, out - 1}, {lo, out, in, hi}};
        case Side::E:
            return {{out, lo, hi, in}, {out, in + 1, hi, out - 1}, {out, out, hi, hi}};
        case Side::N:
            return {{lo, lo, in, in}, {in + 1, lo, out - 1, in}, {out, lo, hi, in}};
        case Side::S:
            return {{lo, out, in, hi}, {in + 1, out, out - 1, hi}, {out, out, hi, hi}};
    }
    return {};
}

void ExpectBoxTile(int row, int col, const BoxShape& box) {
    const Side open = static_cast<Side>(col);
    for (Side side : {Side::W, Side::E, Side::N, Side::S}) {
        const Band band = BandOf(box, side);
        ExpectFilled(row, col, band.firstEnd, box.colour, "band end");
        ExpectFilled(row, col, band.secondEnd, box.colour, "band end");
        ExpectFilled(row, col, band.middle, side == open ? White : box.colour,
                     side == open ? "opening" : "closed band");
    }
    ExpectFilled(row, col, {box.low + 7, box.low + 7, box.high - 7, box.high - 7}, White, "inside");
    // The three closed bands: the square less its inside and the opening.
    const int side = box.high - box.low + 1, inside = side - 14;
    const int coloured = side * side - inside * inside - inside * 7;
    EXPECT_EQ(CountIn(row, col, WholeTile, box.colour), coloured) << row << "," << col;
    EXPECT_EQ(CountIn(row, col, WholeTile, White), T * T - coloured) << row << "," << col;
}

TEST(Atlas, BoxTilesHaveThreeClosedBandsAndTheOpeningOfTheirColumn) {
    const BoxShape rows[] = {{1, 51, Black}, {9, 43, Black}, {1, 51, Blue}, {9, 43, Red}};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) ExpectBoxTile(row, col, rows[row]);
    }
}

TEST(Atlas, PlayerTileIsABlackSquareInTheMiddle) {
    ExpectFilled(4, 0, {17, 17, 35, 35}, Black, "player");
    EXPECT_EQ(CountIn(4, 0, WholeTile, White), T * T - 19 * 19);
}

TEST(Atlas, WallTileIsAOnePixelOutline) {
    for (const Rect& edge :
         {Rect{2, 2, 50, 2}, Rect{2, 50, 50, 50}, Rect{2, 2, 2, 50}, Rect{50, 2, 50, 50}}) {
        ExpectFilled(4, 1, edge, Black, "outline");
    }
    EXPECT_EQ(CountIn(4, 1, WholeTile, White), T * T - 4 * 48);
}

TEST(Atlas, FloorIsWhiteAndTheSpareTileRepeatsTheLargeBoxOpenEast) {
    ExpectFilled(4, 3, WholeTile, White, "floor");
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            ASSERT_EQ(AtlasPixel(2 * T + x, 4 * T + y), AtlasPixel(T + x, y)) << x << "," << y;
        }
    }
}

TEST(Atlas, OnlyFourColoursOccur) {
    ASSERT_EQ(AtlasWidth, 212);
    ASSERT_EQ(AtlasHeight, 265);
    for (int y = 0; y < AtlasHeight; ++y) {
        for (int x = 0; x < AtlasWidth; ++x) {
            const Rgb p = AtlasPixel(x, y);
            ASSERT_TRUE(p == White || p == Black || p == Blue || p == Red) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace kelvarin
