/*
 * Paints the board by copying each tile from the atlas bitmap, held in a temporary memory context,
 * to a window context obtained according to the mode.
 */
#include "app/win32/paint_board.h"

#include "render/copy_list.h"

namespace kelvarin {
namespace {

void CopyBoardFromAtlas(const Board& board, HDC window, HDC atlas) {
    ForEachBoardCopy(board, [window, atlas](const TileCopy& copy) {
        BitBlt(window, copy.dstX, copy.dstY, copy.width, copy.height, atlas, copy.srcX, copy.srcY,
               SRCCOPY);
    });
}

void PaintThrough(HDC window, const GameState& game, HBITMAP tileBitmap) {
    HDC atlas = CreateCompatibleDC(window);
    HGDIOBJ kept = SelectObject(atlas, tileBitmap);
    CopyBoardFromAtlas(game.board, window, atlas);
    // The tile bitmap can be selected into only one context at a time, so it is released here for
    // the next paint.
    SelectObject(atlas, kept);
    DeleteDC(atlas);
}

}  // namespace

int PaintBoard(const GameState& game, HWND window, HBITMAP tileBitmap, int mode) {
    if (mode == PaintOnRequest) {
        PAINTSTRUCT paint;
        // BeginPaint also marks the window's invalid area as painted; without it Windows would
        // keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        PaintThrough(dc, game, tileBitmap);
        EndPaint(window, &paint);
        return 0;
    }
    if (mode == PaintImmediate) {
        HDC dc = GetDC(window);
        PaintThrough(dc, game, tileBitmap);
        ReleaseDC(window, dc);
        return 0;
    }
    return 1;
}

}  // namespace kelvarin
