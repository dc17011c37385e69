/*
 * Checks the committed bitmap and icon byte by byte, first against what the generator functions
 * return and then against the file formats themselves. ReadCommitted loads a file whole, U16 and
 * U32 pick header fields out of the bytes, and the pixels are compared with the atlas or its
 * colours. The size assertions come before the indexing they guard, because vector indexing is
 * unchecked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/atlas.h"
#include "resource_files.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, so the size assertions of the layout tests
// stop before anything is indexed.
Bytes ReadCommitted(const std::string& name) {
    std::ifstream in(std::string(KELVARIN_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the bytes 0x42 0x4D give 0x4D42. The index is not checked, so the caller must
// know that the bytes are there.
std::uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

TEST(ResourceFiles, CommittedFilesAreWhatTheGeneratorWrites) {
    // After a change of the shapes, run kelvarin-atlas-gen resources and commit.
    EXPECT_TRUE(ReadCommitted("kelvarin.bmp") == resources::AtlasBitmapFile());
    EXPECT_TRUE(ReadCommitted("kelvarin.ico") == resources::IconFile());
}

TEST(ResourceFiles, BitmapIsTheAtlasAsUncompressedBottomUp24Bit) {
    const Bytes bmp = ReadCommitted("kelvarin.bmp");
    // 212 * 3 = 636 is a multiple of 4, so the rows need none of the padding the bitmap format
    // otherwise asks for.
    const std::size_t stride = 212 * 3;
    ASSERT_EQ(bmp.size(), 54 + stride * 265);
    EXPECT_EQ(U16(bmp, 0), 0x4D42u);  // "BM"
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(U32(bmp, 18), 212u);
    EXPECT_EQ(U32(bmp, 22), 265u);  // positive: bottom row first
    EXPECT_EQ(U16(bmp, 26), 1u);
    EXPECT_EQ(U16(bmp, 28), 24u);
    EXPECT_EQ(U32(bmp, 30), 0u);
    for (int y = 0; y < AtlasHeight; ++y) {
        for (int x = 0; x < AtlasWidth; ++x) {
            // Row 0 of the atlas is the last one in the file, at 54 + 264 * 636 = 167958. The
            // bytes of a pixel are stored blue, green, red, hence the reversed indices.
            const std::size_t at = 54 + (264 - static_cast<std::size_t>(y)) * stride + 3 * x;
            const Rgb pixel{bmp[at + 2], bmp[at + 1], bmp[at]};
            ASSERT_EQ(pixel, AtlasPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ResourceFiles, IconHoldsOpaque16And32PixelImagesInTheAtlasColours) {
    const Bytes ico = ReadCommitted("kelvarin.ico");
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u);
    ASSERT_EQ(U16(ico, 4), 2u);
    // The first image follows the directory directly, at byte 38. Adding up the image sizes proves
    // that the file has neither gaps nor overlaps.
    std::size_t expectedOffset = 6 + 2 * 16;
    for (std::uint32_t entry = 0, size = 16; entry < 2; ++entry, size *= 2) {
        const std::size_t e = 6 + 16 * entry;
        EXPECT_EQ(ico[e], size);
        EXPECT_EQ(ico[e + 1], size);
        const std::uint32_t bytes = U32(ico, e + 8), offset = U32(ico, e + 12);
        ASSERT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + bytes, ico.size());
        const std::uint32_t maskStride = 4;  // 16 or 32 bits padded to 32
        // Header, colour pixels, then mask: 40 + 1024 + 64 = 1128 bytes for size 16 and 40 + 4096
        // + 128 = 4264 for size 32.
        ASSERT_EQ(bytes, 40 + size * size * 4 + maskStride * size);
        EXPECT_EQ(U32(ico, offset + 4), size);
        EXPECT_EQ(U32(ico, offset + 8), 2 * size);  // colour and mask together
        EXPECT_EQ(U16(ico, offset + 14), 32u);
        bool blue = false, red = false;
        for (std::uint32_t p = 0; p < size * size; ++p) {
            const std::size_t at = offset + 40 + 4 * p;
            const Rgb pixel{ico[at + 2], ico[at + 1], ico[at]};
            EXPECT_TRUE(pixel == White || pixel == Black || pixel == Blue || pixel == Red);
            EXPECT_EQ(ico[at + 3], 255);
            blue |= pixel == Blue;
            red |= pixel == Red;
        }
        EXPECT_TRUE(blue && red) << "a marked large box holding a marked small box";
        for (std::size_t at = offset + 40 + size * size * 4; at < offset + bytes; ++at)
            EXPECT_EQ(ico[at], 0) << "the AND mask keeps every pixel";
        expectedOffset += bytes;
    }
    // 38 + 1128 + 4264 = 5430, with nothing after the last image.
    EXPECT_EQ(expectedOffset, ico.size());
}

}  // namespace
}  // namespace kelvarin
