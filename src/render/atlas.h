#pragma once

#include <cstdint>

#include "render/atlas_layout.h"

namespace kelvarin {

inline constexpr int AtlasWidth = AtlasColumns * TileSize;
inline constexpr int AtlasHeight = AtlasRows * TileSize;

struct Rgb {
    std::uint8_t r, g, b;
    constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Red{255, 0, 0};

// The tile atlas, pixel by pixel from the shapes of its tiles; x counts from
// the left, y from the top. Points outside the atlas are white.
Rgb AtlasPixel(int x, int y);

}  // namespace kelvarin
