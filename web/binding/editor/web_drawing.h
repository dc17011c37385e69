#pragma once

#include <memory>
#include <string>

#include "../board_picture.h"
#include "drawing_facts.h"
#include "model/game_state.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::web {

inline constexpr int DrawingMinSide = 1;
inline constexpr int DrawingMaxSide = BoardSize;

// The editor's drawing: a board of the codes a file can hold, its picture,
// and the puzzle the game reads from its file text. The page writes the
// squares straight into the board and then tells the size.
class WebDrawing {
  public:
    WebDrawing();
    WebDrawing(const WebDrawing&) = delete;
    WebDrawing& operator=(const WebDrawing&) = delete;

    Board& Squares() { return drawing_->board; }

    // Sets the rectangle, within 1 to 50 a side; every square outside it
    // becomes Floor, as the reader leaves them.
    void SetSize(int width, int height);
    int Width() const { return drawing_->width; }
    int Height() const { return drawing_->height; }

    // Writes the drawing and reads it back; the read puzzle stays for
    // Read() until the next call.
    DrawingFacts Examine() { return ExamineDrawing(*drawing_, *read_); }
    const GameState& Read() const { return *read_; }

    // The drawing becomes the puzzle of a file's bytes, as the game reads
    // them; a file the reader refuses changes nothing.
    PuzzleFileResult OpenText(std::string_view bytes);

    // The drawing becomes the board of a position, such as the start of
    // the game's puzzle.
    void TakeBoard(const GameState& game);

    BoardPicture::Area UpdatePicture() { return picture_.Update(*drawing_); }
    const BoardPicture& Picture() const { return picture_; }

  private:
    std::unique_ptr<GameState> drawing_;
    std::unique_ptr<GameState> read_;
    BoardPicture picture_;
};

// The same box turned a quarter clockwise; any other code unchanged.
CellCode TurnedBox(CellCode code);

}  // namespace kelvarin::web
