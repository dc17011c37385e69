/*
 * Keeps an RGB picture and its RGBA copy in step with the board, redrawing only squares whose code
 * changed. Update compares the board with drawn_, leaves the marks in changed_ for both the tile
 * copies and the RGBA conversion, and only then remembers the board as drawn. allChanged_
 * overrides the comparison for the first drawing and after a resize.
 */
#include "board_picture.h"

#include <algorithm>

#include "render/copy_list.h"

namespace kelvarin::web {
namespace {

constexpr std::uint8_t Opaque = 255;

}  // namespace

BoardPicture::Area BoardPicture::Update(const GameState& game) {
    // The clamp keeps every square of the picture a valid board cell, whatever size the game
    // holds.
    const int width = std::clamp(game.width, 0, BoardSize) * TileSize;
    const int height = std::clamp(game.height, 0, BoardSize) * TileSize;
    if (width != picture_.width || height != picture_.height) Resize(width, height);
    const Area area = MarkChangedSquares(game.board);
    // Nothing visible changed. drawn_ stays as it was, so changed squares beyond the picture are
    // simply marked again next time.
    if (area.width == 0) return area;
    ForEachBoardCopy(game.board, [this](const TileCopy& copy) {
        // Integer division turns the copy's corner back into its square: a dstX from 3 * TileSize
        // to 4 * TileSize - 1 is column 3.
        const int cell = CellIndex(copy.dstY / TileSize, copy.dstX / TileSize);
        if (changed_[static_cast<std::size_t>(cell)]) CarryOut(copy, atlas_, picture_);
    });
    CopyChangedSquaresToRgba();
    drawn_ = game.board;
    allChanged_ = false;
    return area;
}

void BoardPicture::Resize(int width, int height) {
    // The new picture is bare background, so the old drawing is lost and allChanged_ must force
    // every square to be drawn again.
    picture_ = FilledImage(width, height, WindowBackground);
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    CopyToRgba({0, 0, width, height});
    allChanged_ = true;
}

// Squares beyond the picture are marked too but fall outside the area.
BoardPicture::Area BoardPicture::MarkChangedSquares(const Board& board) {
    const int rows = picture_.height / TileSize;
    const int cols = picture_.width / TileSize;
    // The bounds start inside out, so the first visible change sets all four, and a bottom still
    // at -1 means there was none.
    int top = rows, left = cols, bottom = -1, right = -1;
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            const auto cell = static_cast<std::size_t>(CellIndex(row, col));
            changed_[cell] = allChanged_ || board[cell] != drawn_[cell];
            if (!changed_[cell] || row >= rows || col >= cols) continue;
            top = std::min(top, row);
            left = std::min(left, col);
            bottom = std::max(bottom, row);
            right = std::max(right, col);
        }
    }
    if (bottom < 0) return {};
    // Changes at row 2, column 3 and row 4, column 7 give an area five squares wide and three
    // high, starting at column 3, row 2.
    return {left * TileSize, top * TileSize, (right - left + 1) * TileSize,
            (bottom - top + 1) * TileSize};
}

// Square by square: a walk changes two squares far apart, and the rest of
// the area between them is in the RGBA as it was.
void BoardPicture::CopyChangedSquaresToRgba() {
    const int rows = picture_.height / TileSize;
    const int cols = picture_.width / TileSize;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (!changed_[static_cast<std::size_t>(CellIndex(row, col))]) continue;
            CopyToRgba({col * TileSize, row * TileSize, TileSize, TileSize});
        }
    }
}

void BoardPicture::CopyToRgba(const Area& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Four bytes a pixel, row after row: in a picture 320 wide, x 5 and y 2 start at byte (2 *
        // 320 + 5) * 4 = 2580.
        auto* out = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
                            static_cast<std::size_t>(area.x)) *
                           4];
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Rgb pixel = picture_.At(x, y);
            *out++ = pixel.r;
            *out++ = pixel.g;
            *out++ = pixel.b;
            *out++ = Opaque;
        }
    }
}

}  // namespace kelvarin::web
