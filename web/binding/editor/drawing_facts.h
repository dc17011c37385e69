#pragma once

#include <string>

#include "model/game_state.h"
#include "puzzles/puzzle_facts.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::web {

// What an author needs to know of a drawing, taken from the puzzle the
// game reads from the drawing's file text: the text the one file writer
// makes, read back by the game's own reader.
struct DrawingFacts {
    std::string text;
    PuzzleFileResult read = PuzzleFileResult::Loaded;
    // The rest only when the reader took the text.
    BoxCounts boxes;
    bool playerCanLeave = false;
    bool tooManyMarkedSmall = false;
    bool startsSolved = false;
};

// The file text of the drawing's width x height rectangle; empty when a
// square holds a code no file can write.
std::string DrawingText(const GameState& drawing);

// Writes the drawing, reads the text into read (left as it was when the
// reader refuses it) and gathers the facts of what was read.
DrawingFacts ExamineDrawing(const GameState& drawing, GameState& read);

}  // namespace kelvarin::web
