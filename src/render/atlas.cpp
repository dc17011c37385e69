#include "render/atlas.h"

#include <array>

namespace kelvarin {
namespace {

enum class Shape : std::uint8_t { LargeBox, SmallBox, Player, Wall, Floor };

struct TileDesign {
    Shape shape;
    Rgb colour;
    Side open;
};

// A box is a square with a band along each side; the band of the open side
// is left out, but its ends belong to the neighbouring closed bands.
struct BoxSquare {
    int low;
    int high;
};

constexpr BoxSquare LargeSquare{1, 51};
constexpr BoxSquare SmallSquare{9, 43};
constexpr int BandDepth = 7;

constexpr int PlayerLow = 17;
constexpr int PlayerHigh = 35;
constexpr int WallOutlineLow = 2;
constexpr int WallOutlineHigh = 50;

constexpr std::array<Rgb, 4> BoxRowColours{Black, Black, Blue, Red};
constexpr std::array<Side, AtlasColumns> ColumnOpenings{Side::W, Side::E, Side::N, Side::S};

constexpr std::array<TileDesign, AtlasColumns> BottomRow{{
    {Shape::Player, Black, Side::E},
    {Shape::Wall, Black, Side::E},
    {Shape::LargeBox, Black, Side::E},  // the spare tile
    {Shape::Floor, White, Side::E},
}};

TileDesign DesignOf(TilePosition tile) {
    if (tile.row == PlayerTile.row) return BottomRow[static_cast<std::size_t>(tile.col)];
    const bool small = tile.row % 2 == 1;
    return {small ? Shape::SmallBox : Shape::LargeBox,
            BoxRowColours[static_cast<std::size_t>(tile.row)],
            ColumnOpenings[static_cast<std::size_t>(tile.col)]};
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

bool InBand(const BoxSquare& square, Side side, int x, int y) {
    switch (side) {
        case Side::E:
            return x > square.high - BandDepth;
        case Side::S:
            return y > square.high - BandDepth;
        case Side::W:
            return x < square.low + BandDepth;
        case Side::N:
            return y < square.low + BandDepth;
    }
    return false;
}

bool OnBox(const BoxSquare& square, Side open, int x, int y) {
    if (!InRange(x, square.low, square.high) || !InRange(y, square.low, square.high)) return false;
    for (Side side : {Side::E, Side::S, Side::W, Side::N}) {
        if (side != open && InBand(square, side, x, y)) return true;
    }
    return false;
}

bool OnPlayer(int x, int y) {
    return InRange(x, PlayerLow, PlayerHigh) && InRange(y, PlayerLow, PlayerHigh);
}

bool OnWallOutline(int x, int y) {
    const bool inside =
        InRange(x, WallOutlineLow, WallOutlineHigh) && InRange(y, WallOutlineLow, WallOutlineHigh);
    const bool onEdge =
        x == WallOutlineLow || x == WallOutlineHigh || y == WallOutlineLow || y == WallOutlineHigh;
    return inside && onEdge;
}

bool Coloured(const TileDesign& design, int x, int y) {
    switch (design.shape) {
        case Shape::LargeBox:
            return OnBox(LargeSquare, design.open, x, y);
        case Shape::SmallBox:
            return OnBox(SmallSquare, design.open, x, y);
        case Shape::Player:
            return OnPlayer(x, y);
        case Shape::Wall:
            return OnWallOutline(x, y);
        case Shape::Floor:
            return false;
    }
    return false;
}

}  // namespace

Rgb AtlasPixel(int x, int y) {
    if (!InRange(x, 0, AtlasWidth - 1) || !InRange(y, 0, AtlasHeight - 1)) return White;
    const TileDesign design = DesignOf({y / TileSize, x / TileSize});
    return Coloured(design, x % TileSize, y % TileSize) ? design.colour : White;
}

}  // namespace kelvarin
