#include "resource_files.h"

#include <array>

#include "byte_writer.h"
#include "render/raster.h"

namespace kelvarin::resources {
namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelsPerMetre = 2835;  // 72 dots per inch
constexpr CellCode IconCode = MarkedLargeE_MarkedSmallE;
constexpr std::array<int, 2> IconSizes{16, 32};

std::uint32_t RowStride(int width, int bitsPerPixel) {
    return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

void InfoHeader(ByteWriter& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize) {
    out.U32(InfoHeaderSize);
    out.I32(width);
    out.I32(height);
    out.U16(1);  // planes
    out.U16(static_cast<std::uint16_t>(bitsPerPixel));
    out.U32(0);  // uncompressed
    out.U32(imageSize);
    out.I32(PixelsPerMetre);
    out.I32(PixelsPerMetre);
    out.U32(0);  // no palette
    out.U32(0);
}

// One cell of the icon's code, put together from its pieces as on the board.
RgbImage IconTile() {
    const RgbImage atlas = AtlasImage();
    RgbImage tile = FilledImage(TileSize, TileSize, White);
    const CellPieces pieces = PiecesOf(IconCode);
    for (int i = 0; i < pieces.count; ++i)
        CarryOut(pieces.copies[static_cast<std::size_t>(i)], atlas, tile);
    return tile;
}

// Each icon pixel takes the tile pixel under its centre, which keeps the
// four colours crisp.
Rgb IconPixel(const RgbImage& tile, int size, int x, int y) {
    const auto sample = [&](int i) { return (2 * i + 1) * TileSize / (2 * size); };
    return tile.At(sample(x), sample(y));
}

// An icon image: its header with the height of colour and mask together,
// 32-bit opaque pixels bottom row first, then an AND mask of zeros.
void IconImage(ByteWriter& out, const RgbImage& tile, int size) {
    const std::uint32_t colourBytes = RowStride(size, 32) * static_cast<std::uint32_t>(size);
    const std::uint32_t maskBytes = RowStride(size, 1) * static_cast<std::uint32_t>(size);
    InfoHeader(out, size, 2 * size, 32, colourBytes + maskBytes);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Rgb pixel = IconPixel(tile, size, x, y);
            out.U8(pixel.b);
            out.U8(pixel.g);
            out.U8(pixel.r);
            out.U8(255);
        }
    }
    out.Zeros(maskBytes);
}

std::uint32_t IconImageBytes(int size) {
    return InfoHeaderSize +
           (RowStride(size, 32) + RowStride(size, 1)) * static_cast<std::uint32_t>(size);
}

}  // namespace

std::vector<std::uint8_t> AtlasBitmapFile() {
    const RgbImage atlas = AtlasImage();
    const std::uint32_t stride = RowStride(atlas.width, 24);
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(atlas.height);
    const std::uint32_t rowPadding = stride - static_cast<std::uint32_t>(atlas.width) * 3;
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(FileHeaderSize + InfoHeaderSize + imageSize);
    out.U32(0);  // reserved
    out.U32(FileHeaderSize + InfoHeaderSize);
    InfoHeader(out, atlas.width, atlas.height, 24, imageSize);
    for (int y = atlas.height - 1; y >= 0; --y) {
        for (int x = 0; x < atlas.width; ++x) {
            const Rgb pixel = atlas.At(x, y);
            out.U8(pixel.b);
            out.U8(pixel.g);
            out.U8(pixel.r);
        }
        out.Zeros(rowPadding);
    }
    return out.Take();
}

std::vector<std::uint8_t> IconFile() {
    const RgbImage tile = IconTile();
    ByteWriter out;
    out.U16(0);  // reserved
    out.U16(1);  // an icon, not a cursor
    out.U16(static_cast<std::uint16_t>(IconSizes.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(IconSizes.size());
    for (int size : IconSizes) {
        out.U8(static_cast<std::uint8_t>(size));
        out.U8(static_cast<std::uint8_t>(size));
        out.U8(0);  // no palette
        out.U8(0);
        out.U16(1);  // planes
        out.U16(32);
        out.U32(IconImageBytes(size));
        out.U32(offset);
        offset += IconImageBytes(size);
    }
    for (int size : IconSizes) IconImage(out, tile, size);
    return out.Take();
}

}  // namespace kelvarin::resources
