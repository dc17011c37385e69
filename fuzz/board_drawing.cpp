#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "model/cell_code.h"
#include "render/atlas.h"
#include "render/copy_list.h"
#include "render/raster.h"

namespace kelvarin::fuzz {
namespace {

// Small pictures: one cell is drawn in full, its neighbours in part and
// the rest of the board is clipped away, which keeps each run short.
constexpr int kMaxSide = TileSize + TileSize / 2;
constexpr Rgb kFill{1, 2, 3};

// Reads fixed-size fields from the front of the input, zero once it ends.
class Fields {
  public:
    Fields(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    std::int16_t Int16() { return static_cast<std::int16_t>(Byte() << 8 | Byte()); }
    const std::uint8_t* Rest() const { return data_ + at_; }
    std::size_t RestSize() const { return size_ - at_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The same copy, pixel by pixel, as the plain meaning of a copy: every
// target pixel of the rectangle whose source pixel exists takes it.
void CopyPixelByPixel(const TileCopy& copy, const RgbImage& source, RgbImage& target) {
    using Wide = std::int64_t;
    const Wide top = std::max<Wide>(copy.dstY, 0);
    const Wide bottom = std::min<Wide>(Wide{copy.dstY} + copy.height, target.height);
    const Wide left = std::max<Wide>(copy.dstX, 0);
    const Wide right = std::min<Wide>(Wide{copy.dstX} + copy.width, target.width);
    for (Wide y = top; y < bottom; ++y) {
        for (Wide x = left; x < right; ++x) {
            const Wide sx = copy.srcX + (x - copy.dstX);
            const Wide sy = copy.srcY + (y - copy.dstY);
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            target.At(static_cast<int>(x), static_cast<int>(y)) =
                source.At(static_cast<int>(sx), static_cast<int>(sy));
        }
    }
}

bool SamePixels(const RgbImage& a, const RgbImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Every copy of the board comes from inside the atlas and lands inside its
// own cell; bytes without a content draw nothing. Answers the copies.
const std::vector<TileCopy>& CheckedCopyList(const Board& board) {
    static std::vector<TileCopy> copies;
    copies.clear();
    // The pieces of a byte never change: their counts are checked once.
    static const std::array<int, 256> pieceCounts = [] {
        std::array<int, 256> counts{};
        for (int byte = 0; byte < 256; ++byte) {
            const auto code = static_cast<CellCode>(byte);
            counts[byte] = PiecesOf(code).count;
            FUZZ_CHECK(IsCellCode(code) ? counts[byte] >= 1 && counts[byte] <= 3
                                        : counts[byte] == 0);
        }
        return counts;
    }();
    std::size_t expected = 0;
    for (CellCode code : board) expected += static_cast<std::size_t>(pieceCounts[code]);
    ForEachBoardCopy(board, [](const TileCopy& copy) {
        FUZZ_CHECK(copy.width > 0 && copy.height > 0);
        FUZZ_CHECK(copy.srcX >= 0 && copy.srcY >= 0);
        FUZZ_CHECK(copy.srcX + copy.width <= AtlasWidth && copy.srcY + copy.height <= AtlasHeight);
        const int cellX = copy.dstX / TileSize * TileSize;
        const int cellY = copy.dstY / TileSize * TileSize;
        FUZZ_CHECK(copy.dstX + copy.width <= cellX + TileSize);
        FUZZ_CHECK(copy.dstY + copy.height <= cellY + TileSize);
        FUZZ_CHECK(cellX < BoardSize * TileSize && cellY < BoardSize * TileSize);
        copies.push_back(copy);
    });
    FUZZ_CHECK(copies.size() == expected);
    return copies;
}

}  // namespace

int BoardDrawing(const std::uint8_t* data, std::size_t size) {
    static const RgbImage atlas = AtlasImage();
    Fields fields(data, size);
    const int width = fields.Int16() % kMaxSide;
    const int height = fields.Int16() % kMaxSide;
    const TileCopy loose{fields.Int32(), fields.Int32(), fields.Int32(),
                         fields.Int32(), fields.Int32(), fields.Int32()};
    // The board's rows are `stride` bytes of the input each, so that a
    // short input reaches the cells a small picture shows. The squares the
    // input does not reach hold a byte with no content: they draw nothing
    // and cost nothing, which keeps each run short.
    const int stride = 1 + fields.Byte() % BoardSize;
    static const auto board = std::make_unique<Board>();
    board->fill(static_cast<CellCode>(255));
    for (std::size_t i = 0; i < fields.RestSize(); ++i) {
        const std::size_t row = i / static_cast<std::size_t>(stride);
        const std::size_t col = i % static_cast<std::size_t>(stride);
        if (row >= BoardSize) break;
        (*board)[row * BoardSize + col] = static_cast<CellCode>(fields.Rest()[i]);
    }

    const std::vector<TileCopy>& copies = CheckedCopyList(*board);

    RgbImage drawn = FilledImage(width, height, kFill);
    FUZZ_CHECK(drawn.pixels.size() == static_cast<std::size_t>(drawn.width * drawn.height));
    // Drawing the board is carrying out its copies in order, as DrawBoard
    // does; the copy list is not asked for twice, as each pass over all
    // 2500 squares costs more than the rest of a run.
    RgbImage expected = FilledImage(width, height, kFill);
    for (const TileCopy& copy : copies) {
        CarryOut(copy, atlas, drawn);
        CopyPixelByPixel(copy, atlas, expected);
    }
    FUZZ_CHECK(SamePixels(drawn, expected));

    // Any copy at all, however far off or inside out, lands only where the
    // pixel-by-pixel copy puts it.
    CarryOut(loose, atlas, drawn);
    CopyPixelByPixel(loose, atlas, expected);
    FUZZ_CHECK(SamePixels(drawn, expected));
    return 0;
}

}  // namespace kelvarin::fuzz
