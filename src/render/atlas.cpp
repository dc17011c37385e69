/*
 * Computes the colour of any atlas pixel from shapes instead of a stored picture. AtlasPixel
 * splits a point into a tile and an offset within it, DesignOf turns the tile into a shape, colour
 * and opening, and Coloured tests the offset against that shape. The geometry comes from the
 * shared layout tables, so a change there moves the pixels too.
 */
#include "render/atlas.h"

#include <array>

namespace kelvarin {
namespace {

enum class Shape : std::uint8_t { LargeBox, SmallBox, Player, Wall, Floor };

struct TileDesign {
    Shape shape;
    Rgb colour;
    // Read for the two box shapes only; the other designs fill it with an arbitrary side.
    Side open;
};

// What each tile shows, read from the atlas's layout.
Rgb BoxColour(const BoxRowKind& kind) {
    if (!kind.marked) return Black;
    return kind.small ? Red : Blue;
}

TileDesign BoxDesign(TilePosition tile) {
    const BoxRowKind kind = BoxAtlasRows[static_cast<std::size_t>(tile.row)];
    return {kind.small ? Shape::SmallBox : Shape::LargeBox, BoxColour(kind),
            AtlasColumnOpenings[static_cast<std::size_t>(tile.col)]};
}

TileDesign DesignOf(TilePosition tile) {
    // Only box rows may go on to BoxDesign, which uses the row as an index into BoxAtlasRows.
    if (tile.row != PlainTileRow) return BoxDesign(tile);
    switch (PlainTileColumns[static_cast<std::size_t>(tile.col)]) {
        case PlainTile::Player:
            return {Shape::Player, Black, Side::E};
        case PlainTile::Wall:
            return {Shape::Wall, Black, Side::E};
        case PlainTile::Spare:
            // BoxTile names a tile in a box row here (row 0, column 1), so the spare tile gets the
            // very design of that one.
            return BoxDesign(
                BoxTile(false, Box{.present = true, .marked = false, .open = Side::E}));
        case PlainTile::Floor:
            return {Shape::Floor, White, Side::E};
    }
    return {Shape::Floor, White, Side::E};
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

bool InRange(int value, const TileSquare& square) {
    return InRange(value, square.low, square.high);
}

// Expects a point already inside the square, since each case tests one coordinate against one
// limit. For the large box, 1 to 51, the east band is x 45 to 51 and the west band x 1 to 7, seven
// pixels each.
bool InBand(const TileSquare& square, Side side, int x, int y) {
    switch (side) {
        case Side::E:
            return x > square.high - BoxBandDepth;
        case Side::S:
            return y > square.high - BoxBandDepth;
        case Side::W:
            return x < square.low + BoxBandDepth;
        case Side::N:
            return y < square.low + BoxBandDepth;
    }
    return false;
}

bool OnBox(const TileSquare& square, Side open, int x, int y) {
    if (!InRange(x, square) || !InRange(y, square)) return false;
    for (Side side : {Side::E, Side::S, Side::W, Side::N}) {
        // The open side is skipped, yet its corners stay coloured through the neighbouring bands:
        // on a large box open east, (51, 3) lies in the north band, while (51, 26) is in no closed
        // band and stays white.
        if (side != open && InBand(square, side, x, y)) return true;
    }
    return false;
}

bool OnPlayer(int x, int y) { return InRange(x, PlayerSquare) && InRange(y, PlayerSquare); }

bool OnWallOutline(int x, int y) {
    const TileSquare& outline = WallOutlineSquare;
    const bool inside = InRange(x, outline) && InRange(y, outline);
    // True along whole lines across the tile, such as (2, 0), so it needs the inside test as well.
    const bool onEdge =
        x == outline.low || x == outline.high || y == outline.low || y == outline.high;
    return inside && onEdge;
}

bool Coloured(const TileDesign& design, int x, int y) {
    switch (design.shape) {
        case Shape::LargeBox:
            return OnBox(LargeBoxSquare, design.open, x, y);
        case Shape::SmallBox:
            return OnBox(SmallBoxSquare, design.open, x, y);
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
    // Must precede the division, which rounds toward zero and would put x = -1 in column 0.
    if (!InRange(x, 0, AtlasWidth - 1) || !InRange(y, 0, AtlasHeight - 1)) return White;
    // For example, (55, 220) falls in row 4, column 1, the wall tile, at offset (2, 8), which is
    // on the outline and so black.
    const TileDesign design = DesignOf({y / TileSize, x / TileSize});
    return Coloured(design, x % TileSize, y % TileSize) ? design.colour : White;
}

}  // namespace kelvarin
