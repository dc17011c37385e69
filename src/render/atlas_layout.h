#pragma once

#include <array>
#include <cstddef>

#include "model/cell_content.h"

// The one definition of the tile atlas's geometry: which tile sits where and
// the squares its shapes are drawn in. The atlas's pixels and the pieces the
// board is copied from are both derived from it.

namespace kelvarin {

inline constexpr int TileSize = 53;

// Where a tile sits in the atlas, in tiles.
struct TilePosition {
    int row;
    int col;
    constexpr bool operator==(const TilePosition&) const = default;
};

// The rows of box tiles, top first.
struct BoxRowKind {
    bool small;
    bool marked;
};

inline constexpr std::array<BoxRowKind, 4> BoxAtlasRows{{
    {.small = false, .marked = false},
    {.small = true, .marked = false},
    {.small = false, .marked = true},
    {.small = true, .marked = true},
}};

// The opening of the box in each atlas column, left first.
inline constexpr std::array<Side, 4> AtlasColumnOpenings{Side::W, Side::E, Side::N, Side::S};

// The tiles that hold no box share the row below the box rows.
enum class PlainTile { Player, Wall, Spare, Floor };
inline constexpr std::array<PlainTile, 4> PlainTileColumns{PlainTile::Player, PlainTile::Wall,
                                                           PlainTile::Spare, PlainTile::Floor};
inline constexpr int PlainTileRow = static_cast<int>(BoxAtlasRows.size());

inline constexpr int AtlasColumns = static_cast<int>(AtlasColumnOpenings.size());
inline constexpr int AtlasRows = PlainTileRow + 1;
static_assert(PlainTileColumns.size() == AtlasColumnOpenings.size());

constexpr int BoxAtlasRow(bool small, bool marked) {
    for (std::size_t row = 0; row < BoxAtlasRows.size(); ++row) {
        if (BoxAtlasRows[row].small == small && BoxAtlasRows[row].marked == marked) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

constexpr int BoxAtlasColumn(Side open) {
    for (std::size_t col = 0; col < AtlasColumnOpenings.size(); ++col) {
        if (AtlasColumnOpenings[col] == open) return static_cast<int>(col);
    }
    return -1;
}

constexpr TilePosition BoxTile(bool small, const Box& box) {
    return {BoxAtlasRow(small, box.marked), BoxAtlasColumn(box.open)};
}

constexpr TilePosition PlainTilePosition(PlainTile tile) {
    for (std::size_t col = 0; col < PlainTileColumns.size(); ++col) {
        if (PlainTileColumns[col] == tile) return {PlainTileRow, static_cast<int>(col)};
    }
    return {-1, -1};
}

inline constexpr TilePosition PlayerTile = PlainTilePosition(PlainTile::Player);
inline constexpr TilePosition WallTile = PlainTilePosition(PlainTile::Wall);
// Holds a copy of the plain large box open east and is never drawn.
inline constexpr TilePosition SpareTile = PlainTilePosition(PlainTile::Spare);
inline constexpr TilePosition FloorTile = PlainTilePosition(PlainTile::Floor);

// A square inside a tile, in pixels from the tile's top-left corner; low and
// high are inclusive and the same in x and y.
struct TileSquare {
    int low;
    int high;
    constexpr int Size() const { return high - low + 1; }
    constexpr bool Contains(const TileSquare& other) const {
        return other.low >= low && other.high <= high;
    }
};

// A box is a square with a band along each side; the band of the open side
// is left out, but its ends belong to the neighbouring closed bands.
inline constexpr TileSquare LargeBoxSquare{1, 51};
inline constexpr TileSquare SmallBoxSquare{9, 43};
inline constexpr int BoxBandDepth = 7;
inline constexpr TileSquare PlayerSquare{17, 35};
inline constexpr TileSquare WallOutlineSquare{2, 50};

// The white inside of a box, where what it holds is drawn.
constexpr TileSquare InsideOf(const TileSquare& box) {
    return {box.low + BoxBandDepth, box.high - BoxBandDepth};
}

// A piece cut from a tile to draw a box's content: the shape with a white
// frame of one pixel, so that it erases nothing but the inside it lands on.
constexpr TileSquare FramedPiece(const TileSquare& shape) {
    return {shape.low - 1, shape.high + 1};
}

inline constexpr TileSquare InnerSmallBoxArea = FramedPiece(SmallBoxSquare);
inline constexpr TileSquare PlayerPieceArea = FramedPiece(PlayerSquare);
static_assert(InsideOf(LargeBoxSquare).Contains(InnerSmallBoxArea),
              "a small box drawn in a large one must not cover the large box's bands");
static_assert(InsideOf(SmallBoxSquare).Contains(PlayerPieceArea),
              "the player drawn in a small box must not cover the small box's bands");

}  // namespace kelvarin
