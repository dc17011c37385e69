#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/raster.h"

namespace kelvarin {
namespace {

constexpr Rgb Grey{128, 128, 128};

// Every pixel of this picture is different, so a copy from the wrong place shows.
RgbImage Gradient(int width, int height) {
    RgbImage image = FilledImage(width, height, Grey);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.At(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
        }
    }
    return image;
}

// The copy taken one target pixel at a time: a pixel changes only when it
// lies in the destination and its source pixel lies in the source.
RgbImage CopiedPixelByPixel(const TileCopy& copy, const RgbImage& source, RgbImage target) {
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const std::int64_t sx = std::int64_t{x} - copy.dstX + copy.srcX;
            const std::int64_t sy = std::int64_t{y} - copy.dstY + copy.srcY;
            const bool inCopy = x >= copy.dstX && x < std::int64_t{copy.dstX} + copy.width &&
                                y >= copy.dstY && y < std::int64_t{copy.dstY} + copy.height;
            const bool inSource = sx >= 0 && sx < source.width && sy >= 0 && sy < source.height;
            if (inCopy && inSource) target.At(x, y) = source.At(int(sx), int(sy));
        }
    }
    return target;
}

TEST(CarryOut, CopiesUnchangedPixelsClippedToBothPictures) {
    const RgbImage source = Gradient(40, 30);
    struct Case {
        const char* what;
        TileCopy copy;
    };
    const Case cases[] = {
        {"inside both", {3, 4, 10, 5, 12, 9}},
        {"off the target's left and top", {0, 0, -5, -7, 20, 20}},
        {"off the target's right and bottom", {10, 10, 25, 15, 20, 20}},
        {"larger than the target", {0, 0, -1, -1, 40, 30}},
        {"past the source's right and bottom", {30, 25, 0, 0, 20, 20}},
        {"before the source's left and top", {-4, -3, 2, 2, 10, 10}},
        {"wholly outside the target", {0, 0, 32, 0, 5, 5}},
        {"empty", {0, 0, 3, 3, 0, 8}},
        {"negative size", {0, 0, 3, 3, -4, 8}},
        {"far away", {0, 0, 2147483000, 2147483000, 2000, 2000}},
    };
    for (const Case& c : cases) {
        RgbImage target = FilledImage(32, 24, Grey);
        const RgbImage expected = CopiedPixelByPixel(c.copy, source, target);
        CarryOut(c.copy, source, target);
        EXPECT_TRUE(target.pixels == expected.pixels) << c.what;
    }
}

// Draws the pieces of one code on a white square and checks that each later
// piece lands on white only, so it never hides a band of an earlier one.
TEST(CarryOut, LaterPiecesOfACodeLandOnWhiteOnly) {
    const RgbImage atlas = AtlasImage();
    for (int code = 0; code < CellCodeCount; ++code) {
        const CellPieces pieces = PiecesOf(static_cast<CellCode>(code));
        RgbImage square = FilledImage(TileSize, TileSize, Grey);
        for (int i = 0; i < pieces.count; ++i) {
            const TileCopy& piece = pieces.copies[static_cast<std::size_t>(i)];
            for (int y = piece.dstY; i > 0 && y < piece.dstY + piece.height; ++y) {
                for (int x = piece.dstX; x < piece.dstX + piece.width; ++x) {
                    ASSERT_EQ(square.At(x, y), White) << code << " piece " << i;
                }
            }
            CarryOut(piece, atlas, square);
        }
    }
}

TEST(DrawBoard, LeavesTheSquareOfANonCodeByteAsItWas) {
    Board board;
    board.fill(Wall);
    board[CellIndex(1, 1)] = static_cast<CellCode>(200);
    RgbImage picture = FilledImage(3 * TileSize, 3 * TileSize, Grey);
    DrawBoard(board, AtlasImage(), picture);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool skipped = x / TileSize == 1 && y / TileSize == 1;
            const Rgb wall = AtlasPixel(TileSize + x % TileSize, 4 * TileSize + y % TileSize);
            ASSERT_EQ(picture.At(x, y), skipped ? Grey : wall) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace kelvarin
