/*
 * Changes the editor's drawing and turns single boxes. Opened text and taken boards both pass
 * through SetSize, which keeps the sides in range and the squares outside them Floor.
 */
#include "web_drawing.h"

#include <algorithm>

#include "model/cell_content.h"

namespace kelvarin::web {

WebDrawing::WebDrawing()
    : drawing_(std::make_unique<GameState>()), read_(std::make_unique<GameState>()) {
    drawing_->board.fill(Floor);
}

void WebDrawing::SetSize(int width, int height) {
    drawing_->width = std::clamp(width, DrawingMinSide, DrawingMaxSide);
    drawing_->height = std::clamp(height, DrawingMinSide, DrawingMaxSide);
    for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
            if (row >= drawing_->height || col >= drawing_->width) {
                CellAt(*drawing_, row, col) = Floor;
            }
        }
    }
}

PuzzleFileResult WebDrawing::OpenText(std::string_view bytes) {
    // Parsed into a separate game, so a refused text cannot leave the drawing half changed.
    auto game = std::make_unique<GameState>();
    const PuzzleFileResult result = ParsePuzzleText(*game, bytes);
    if (result == PuzzleFileResult::Loaded) TakeBoard(*game);
    return result;
}

void WebDrawing::TakeBoard(const GameState& game) {
    // The squares must come first: SetSize then clears those outside the new rectangle.
    drawing_->board = game.board;
    SetSize(game.width, game.height);
}

CellCode TurnedBox(CellCode code) {
    CellContent content = ContentOf(code);
    // Equal flags mean no box or two, and neither case has one single box to turn.
    if (content.wall || content.player || content.large.present == content.small.present) {
        return code;
    }
    // A reference into content, so CodeOf below encodes the turned side.
    Box& box = content.large.present ? content.large : content.small;
    box.open = TurnClockwise(box.open);
    return CodeOf(content);
}

}  // namespace kelvarin::web
