#include "render/copy_list.h"

namespace kelvarin {
namespace {

constexpr TileCopy FullTile(TilePosition tile) {
    return {tile.col * TileSize, tile.row * TileSize, 0, 0, TileSize, TileSize};
}

// A piece keeps its place within the tile when it is copied into a square.
constexpr TileCopy InnerPiece(TilePosition tile, const TileSquare& piece) {
    return {tile.col * TileSize + piece.low,
            tile.row * TileSize + piece.low,
            piece.low,
            piece.low,
            piece.Size(),
            piece.Size()};
}

constexpr TilePosition FirstTile(const CellContent& content) {
    if (content.large.present) return BoxTile(false, content.large);
    if (content.small.present) return BoxTile(true, content.small);
    if (content.wall) return WallTile;
    return content.player ? PlayerTile : FloorTile;
}

constexpr void Add(CellPieces& pieces, const TileCopy& copy) {
    pieces.copies[static_cast<std::size_t>(pieces.count++)] = copy;
}

constexpr CellPieces PiecesByRule(CellCode code) {
    CellPieces pieces{};
    if (!IsCellCode(code)) return pieces;
    const CellContent content = ContentOf(code);
    Add(pieces, FullTile(FirstTile(content)));
    if (content.large.present && content.small.present) {
        Add(pieces, InnerPiece(BoxTile(true, content.small), InnerSmallBoxArea));
    }
    if (content.player && (content.large.present || content.small.present)) {
        Add(pieces, InnerPiece(PlayerTile, PlayerPieceArea));
    }
    return pieces;
}

// Painting looks the pieces up by byte, so a board's copy list is one table
// read per square.
constexpr std::array<CellPieces, 256> PiecesTable() {
    std::array<CellPieces, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = PiecesByRule(static_cast<CellCode>(byte));
    return table;
}

constexpr std::array<CellPieces, 256> kPieces = PiecesTable();

}  // namespace

const CellPieces& PiecesOf(CellCode code) { return kPieces[code]; }

}  // namespace kelvarin
