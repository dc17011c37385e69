#pragma once

#include "model/cell_content.h"

namespace kelvarin {

inline constexpr int TileSize = 53;
inline constexpr int AtlasColumns = 4;
inline constexpr int AtlasRows = 5;

// Where a tile sits in the atlas, in tiles.
struct TilePosition {
    int row;
    int col;
    constexpr bool operator==(const TilePosition&) const = default;
};

// Box tiles: one atlas row per size and mark, one column per opening.
constexpr int BoxAtlasRow(bool small, bool marked) { return (small ? 1 : 0) + (marked ? 2 : 0); }

constexpr int BoxAtlasColumn(Side open) {
    constexpr int columns[] = {1, 3, 0, 2};  // E, S, W, N
    return columns[static_cast<int>(open)];
}

constexpr TilePosition BoxTile(bool small, const Box& box) {
    return {BoxAtlasRow(small, box.marked), BoxAtlasColumn(box.open)};
}

inline constexpr TilePosition PlayerTile{4, 0};
inline constexpr TilePosition WallTile{4, 1};
// Holds a copy of the plain large box open east and is never drawn.
inline constexpr TilePosition SpareTile{4, 2};
inline constexpr TilePosition FloorTile{4, 3};

}  // namespace kelvarin
