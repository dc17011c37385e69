/*
 * Writes a drawing as puzzle text through the generator's writer and gathers facts from that text
 * read back, so they describe the puzzle a player would get.
 */
#include "drawing_facts.h"

#include "generator/puzzle_text.h"
#include "model/completion.h"

namespace kelvarin::web {

// The player's place is copied from the drawing's own fields, not looked up on the board.
std::string DrawingText(const GameState& drawing) {
    generator::Puzzle puzzle;
    puzzle.width = drawing.width;
    puzzle.height = drawing.height;
    puzzle.playerRow = drawing.playerRow;
    puzzle.playerCol = drawing.playerCol;
    puzzle.cells = drawing.board;
    return generator::PuzzleText(puzzle);
}

DrawingFacts ExamineDrawing(const GameState& drawing, GameState& read) {
    DrawingFacts facts;
    facts.text = DrawingText(drawing);
    facts.read = ParsePuzzleText(read, facts.text);
    // After a refusal the remaining facts keep their defaults.
    if (facts.read != PuzzleFileResult::Loaded) return facts;
    facts.boxes = CountBoxes(read);
    facts.playerCanLeave = PlayerCanLeaveRectangle(read);
    facts.tooManyMarkedSmall = TooManyMarkedSmallBoxes(facts.boxes);
    facts.startsSolved = IsSolved(read) == 1;
    return facts;
}

}  // namespace kelvarin::web
