// What the page's editor sees of the game: the drawing, its facts as the
// game reads its file text, and the pieces a file can hold. A module of its
// own, loaded when the editor first opens, so that the first board neither
// fetches nor registers any of it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>

#include "../js_values.h"
#include "generator/puzzle_check.h"
#include "model/cell_content.h"
#include "model/move_kind.h"
#include "puzzles/puzzle_chars.h"
#include "web_drawing.h"

namespace kelvarin::web {
namespace {

using emscripten::val;

val SquaresView(WebDrawing& drawing) {
    Board& squares = drawing.Squares();
    return val(emscripten::typed_memory_view(squares.size(),
                                             reinterpret_cast<std::uint8_t*>(squares.data())));
}

val BoxesValue(const BoxCounts& boxes) {
    val result = val::object();
    result.set("large", boxes.large);
    result.set("markedLarge", boxes.markedLarge);
    result.set("small", boxes.small);
    result.set("markedSmall", boxes.markedSmall);
    return result;
}

// The facts, the read puzzle's size and player with them.
val Examine(WebDrawing& drawing) {
    const DrawingFacts facts = drawing.Examine();
    val result = val::object();
    result.set("text", facts.text);
    const bool readable = facts.read == PuzzleFileResult::Loaded;
    result.set("readable", readable);
    result.set("reason", std::string(PuzzleFileResultText(facts.read)));
    if (!readable) return result;
    const GameState& read = drawing.Read();
    result.set("width", read.width);
    result.set("height", read.height);
    result.set("playerRow", read.playerRow);
    result.set("playerCol", read.playerCol);
    result.set("boxes", BoxesValue(facts.boxes));
    result.set("playerCanLeave", facts.playerCanLeave);
    result.set("tooManyMarkedSmall", facts.tooManyMarkedSmall);
    result.set("startsSolved", facts.startsSolved);
    return result;
}

// The puzzle last read, as the solver's worker takes a position.
val ReadPosition(const WebDrawing& drawing) { return PositionValue(drawing.Read()); }

val ReadSquares(const WebDrawing& drawing) {
    const Board& squares = drawing.Read().board;
    return val(emscripten::typed_memory_view(
        squares.size(), reinterpret_cast<const std::uint8_t*>(squares.data())));
}

// The reader's reason, empty when the drawing became the file's puzzle.
std::string OpenText(WebDrawing& drawing, const std::string& bytes) {
    return std::string(PuzzleFileResultText(drawing.OpenText(bytes)));
}

// A position from the game's module, which shares no objects with this one;
// a value that is no whole board changes nothing.
void TakeBoard(WebDrawing& drawing, const val& position) {
    const auto game = GameFromPosition(position);
    if (game) drawing.TakeBoard(*game);
}

// The character the file writer puts for a code: a one-square drawing
// written out.
std::string PieceCharacter(CellCode code) {
    auto single = std::make_unique<GameState>();
    single->board.fill(Floor);
    single->board[0] = code;
    single->width = 1;
    single->height = 1;
    return DrawingText(*single).substr(0, 1);
}

val BoxValue(const Box& box) {
    constexpr const char* sides[] = {"E", "S", "W", "N"};
    val result = val::object();
    result.set("marked", box.marked);
    result.set("open", sides[static_cast<int>(box.open)]);
    return result;
}

val EditorPieces() {
    val pieces = val::array();
    for (int code = 0; code < FileCodeCount; ++code) {
        const CellContent content = ContentOf(static_cast<CellCode>(code));
        val piece = val::object();
        piece.set("code", code);
        piece.set("character", PieceCharacter(static_cast<CellCode>(code)));
        piece.set("wall", content.wall);
        piece.set("player", content.player);
        if (content.large.present) piece.set("large", BoxValue(content.large));
        if (content.small.present) piece.set("small", BoxValue(content.small));
        pieces.call<void>("push", piece);
    }
    return pieces;
}

int TurnedBoxCode(int code) { return TurnedBox(static_cast<CellCode>(code)); }

// The moves of a solution that carry a box.
int BoxMoveCount(const std::string& solution) {
    return static_cast<int>(std::count_if(solution.begin(), solution.end(), [](char letter) {
        const auto move = LetterMove(letter);
        return move && move->kind != MoveKind::Step;
    }));
}

}  // namespace

EMSCRIPTEN_BINDINGS(kelvarin_editor) {
    using namespace emscripten;
    const auto drawing = class_<WebDrawing>("WebDrawing");
    BindPicture(drawing);
    drawing.constructor<>()
        .function("squares", &SquaresView)
        .function("setSize", &WebDrawing::SetSize)
        .function("width", &WebDrawing::Width)
        .function("height", &WebDrawing::Height)
        .function("examine", &Examine)
        .function("readPosition", &ReadPosition)
        .function("readSquares", &ReadSquares)
        .function("openText", &OpenText)
        .function("takeBoard", &TakeBoard);

    function("editorPieces", &EditorPieces);
    function("turnedBox", &TurnedBoxCode);
    function("boxMoveCount", &BoxMoveCount);
    constant("ROOM_MIN_SIDE", generator::PuzzleMinSide);
    constant("ROOM_MAX_SIDE", generator::PuzzleMaxSide);
    constant("DRAWING_MIN_SIDE", DrawingMinSide);
}

}  // namespace kelvarin::web
