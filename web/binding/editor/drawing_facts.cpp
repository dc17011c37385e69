/*
 * Writes a drawing as puzzle text from its squares and size alone, then examines the puzzle read
 * back from that text.
 */
#include "drawing_facts.h"

#include "model/completion.h"
#include "puzzles/puzzle_text.h"

namespace kelvarin::web {

std::string DrawingText(const GameState& drawing) {
    return PuzzleText(drawing.board, drawing.width, drawing.height);
}

DrawingFacts ExamineDrawing(const GameState& drawing, GameState& read) {
    DrawingFacts facts;
    facts.text = DrawingText(drawing);
    facts.read = ParsePuzzleText(read, facts.text);
    // The facts below are taken from read, which holds this drawing's puzzle only after a
    // successful load.
    if (facts.read != PuzzleFileResult::Loaded) return facts;
    facts.boxes = CountBoxes(read);
    facts.playerCanLeave = PlayerCanLeaveRectangle(read);
    facts.tooManyMarkedSmall = TooManyMarkedSmallBoxes(facts.boxes);
    facts.startsSolved = IsSolved(read) == 1;
    return facts;
}

}  // namespace kelvarin::web
