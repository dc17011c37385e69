#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_state.h"
#include "render/raster.h"

namespace kelvarin::web {

// The client area as the window shows it, sized to the puzzle's squares,
// in the RGBA the page's canvas takes. The squares are drawn from the atlas
// by the board's copy list, as kelvarin-cli render draws them; each copy
// stays inside its own square, so only the squares whose code changed since
// the last drawing need drawing again.
class BoardPicture {
  public:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Brings the picture up to date with the board; answers the part that
    // changed, empty when nothing did.
    Area Update(const GameState& game);

    int Width() const { return picture_.width; }
    int Height() const { return picture_.height; }
    const std::uint8_t* Rgba() const { return rgba_.data(); }

  private:
    void Resize(int width, int height);
    Area MarkChangedSquares(const Board& board);
    void CopyChangedSquaresToRgba();
    void CopyToRgba(const Area& area);

    RgbImage atlas_ = AtlasImage();
    RgbImage picture_;
    std::vector<std::uint8_t> rgba_;
    Board drawn_{};
    std::array<bool, CellCount> changed_{};
    bool allChanged_ = true;
};

}  // namespace kelvarin::web
