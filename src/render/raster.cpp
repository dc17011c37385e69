/*
 * Draws boards into pictures held in memory. AtlasImage renders the tiles once, and DrawBoard
 * passes each copy of the board to CarryOut, which clips it and moves its pixels row by row. Later
 * copies overwrite earlier ones, so a box's content shows only because it is painted after the
 * box.
 */
#include "render/raster.h"

#include <algorithm>
#include <cstdint>

namespace kelvarin {

RgbImage FilledImage(int width, int height, Rgb fill) {
    if (width <= 0 || height <= 0) return {};
    RgbImage image{width, height, {}};
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return image;
}

RgbImage AtlasImage() {
    RgbImage atlas = FilledImage(AtlasWidth, AtlasHeight, White);
    for (int y = 0; y < AtlasHeight; ++y) {
        for (int x = 0; x < AtlasWidth; ++x) atlas.At(x, y) = AtlasPixel(x, y);
    }
    return atlas;
}

void CarryOut(const TileCopy& copy, const RgbImage& source, RgbImage& target) {
    // Trim the rectangle, in target coordinates, to where both pictures have
    // pixels; 64-bit sums keep any copy, however far off, from overflowing.
    using Wide = std::int64_t;
    // Added to a target coordinate, the shift gives the source one, so the source's first column
    // lies at -shiftX in the target. A copy from srcX 0 to dstX -10 has shift 10: it starts at
    // target column 0 and reads from source column 10.
    const Wide shiftX = Wide{copy.srcX} - copy.dstX;
    const Wide shiftY = Wide{copy.srcY} - copy.dstY;
    const Wide left = std::max({Wide{copy.dstX}, Wide{0}, -shiftX});
    const Wide top = std::max({Wide{copy.dstY}, Wide{0}, -shiftY});
    const Wide right =
        std::min({Wide{copy.dstX} + copy.width, Wide{target.width}, source.width - shiftX});
    const Wide bottom =
        std::min({Wide{copy.dstY} + copy.height, Wide{target.height}, source.height - shiftY});
    // Only the width needs this test: an empty height runs the loop zero times, but a negative
    // width would give std::copy a reversed range.
    if (left >= right) return;
    for (Wide y = top; y < bottom; ++y) {
        const Rgb* from = &source.At(static_cast<int>(left + shiftX), static_cast<int>(y + shiftY));
        std::copy(from, from + (right - left),
                  &target.At(static_cast<int>(left), static_cast<int>(y)));
    }
}

void DrawBoard(const Board& board, const RgbImage& atlas, RgbImage& target) {
    ForEachBoardCopy(board, [&](const TileCopy& copy) { CarryOut(copy, atlas, target); });
}

}  // namespace kelvarin
