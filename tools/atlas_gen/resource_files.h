#pragma once

#include <cstdint>
#include <vector>

namespace kelvarin::resources {

// The tile atlas as an uncompressed 24-bit Windows bitmap file, bottom row
// first, as the resource compiler takes it.
std::vector<std::uint8_t> AtlasBitmapFile();

// The program's icon, a marked large box holding a marked small box drawn
// from the atlas, at 16 x 16 and 32 x 32, as a Windows icon file.
std::vector<std::uint8_t> IconFile();

}  // namespace kelvarin::resources
