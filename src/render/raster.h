#pragma once

#include <vector>

#include "model/game_state.h"
#include "render/atlas.h"
#include "render/copy_list.h"

namespace kelvarin {

// An RGB picture, rows top to bottom, each row left to right.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// What the window's own background shows where no square is drawn: only a
// square whose byte is no cell code leaves it showing inside the board.
inline constexpr Rgb WindowBackground{240, 240, 240};

// A picture of the given size filled with one colour; an empty picture when
// either side is not positive.
RgbImage FilledImage(int width, int height, Rgb fill);

// The whole tile atlas as a picture.
RgbImage AtlasImage();

// Carries out one copy as a source copy into a window does: pixels are taken
// unchanged, and whatever falls outside the source or the target is left out.
void CarryOut(const TileCopy& copy, const RgbImage& source, RgbImage& target);

// Draws every copy of the board onto the picture, in paint order; pixels that
// no copy reaches keep what the picture held.
void DrawBoard(const Board& board, const RgbImage& atlas, RgbImage& target);

}  // namespace kelvarin
