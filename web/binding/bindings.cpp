// What the page's JavaScript sees of the game: the WebGame class, the
// command identifiers and the few rules the page asks about.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/game_commands.h"
#include "app/select_puzzle.h"
#include "js_values.h"
#include "model/completion.h"
#include "model/game_fields.h"
#include "model/move_kind.h"
#include "puzzle_number.h"
#include "puzzles/builtin_puzzles.h"
#include "resource_ids.h"
#include "walk_path.h"
#include "web_game.h"

namespace kelvarin::web {
namespace {

using emscripten::val;

// Every icon other than Information reaches the page as "warning".
val NoticeValue(const Notice& notice) {
    val result = val::object();
    result.set("text", notice.text);
    result.set("caption", notice.caption);
    result.set("icon", notice.icon == MessageIcon::Information ? "information" : "warning");
    return result;
}

// Asks the game for its effects once and builds the whole answer from that one result. An absent
// title or clipboard text becomes undefined, which the page can tell from an empty string.
val TakeEffects(WebGame& game) {
    const DesktopEffects effects = game.TakeEffects();
    val result = val::object();
    result.set("repaints", effects.repaints);
    result.set("title", effects.title ? val(*effects.title) : val::undefined());
    val notices = val::array();
    for (const Notice& notice : effects.notices) notices.call<void>("push", NoticeValue(notice));
    result.set("notices", notices);
    result.set("clipboardText",
               effects.clipboardText ? val(*effects.clipboardText) : val::undefined());
    result.set("closeRequested", effects.closeRequested);
    return result;
}

// StateValue picks among these overloads by the type of each game field. The letters are copied
// into a std::string, which embind turns into a JavaScript string.
val FieldValue(int value) { return val(value); }
val FieldValue(bool value) { return val(value); }
val FieldValue(std::string_view letters) { return val(std::string(letters)); }

// An array of rows, so the page reads a square as rows[row][col]. It spans the full BoardSize in
// both directions, squares outside the puzzle's width and height included.
val FieldValue(const Board& board) {
    val rows = val::array();
    for (int row = 0; row < BoardSize; ++row) {
        val cells = val::array();
        for (int col = 0; col < BoardSize; ++col) {
            cells.call<void>(
                "push", static_cast<int>(board[static_cast<std::size_t>(CellIndex(row, col))]));
        }
        rows.call<void>("push", cells);
    }
    return rows;
}

// The game as kelvarin-cli run --json prints it, and where it came from.
val StateValue(const WebGame& web) {
    val result = val::object();
    // The generic lambda is compiled once for each field type, so a field whose type no FieldValue
    // overload takes stops the build here.
    ForEachGameField(web.Game(), [&result](const char* name, const auto& value) {
        result.set(name, FieldValue(value));
    });
    result.set("currentPuzzle", web.State().currentPuzzle);
    // Built from the pointer, so the string ends at the first zero character and the rest of the
    // buffer stays out.
    result.set("puzzleFilePath", std::string(web.State().puzzleFilePath.data()));
    return result;
}

// Zero or a negative number stands for no chosen puzzle. The 0 that AcceptedNumber gives for
// refused text therefore selects nothing if it is passed on here.
void AnswerSelectPuzzle(WebGame& game, int number) {
    game.AnswerSelectPuzzle(number > 0 ? std::optional<int>(number) : std::nullopt);
}

std::string Title(const WebGame& game) { return std::string(game.Title()); }

// IsSolved answers with a number, and only exactly 1 counts as solved.
bool Solved(const WebGame& game) { return IsSolved(game.Game()) == 1; }

// What the solver needs beside the board.
val SolverPosition(const WebGame& web) {
    // The squares are left out; BoardBytes gives them separately.
    const GameState& game = web.Game();
    val result = val::object();
    result.set("width", game.width);
    result.set("height", game.height);
    result.set("playerRow", game.playerRow);
    result.set("playerCol", game.playerCol);
    return result;
}

// The position before the first applied move, as the editor's module
// takes it.
val StartPosition(const WebGame& web) {
    // Restarts a copy, so the game being played keeps its position and its history.
    auto start = std::make_unique<GameState>(web.Game());
    RestartGame(*start);
    return PositionValue(*start);
}

int CurrentPuzzle(const WebGame& game) { return game.State().currentPuzzle; }

int HistoryPosition(const WebGame& game) { return game.Game().historyPosition; }

std::string WebRecordedHistory(const WebGame& game) {
    return std::string(RecordedLetters(game.Game()));
}

// A view into the module's memory, not a copy: the page sees later changes of the board through
// it. It becomes unusable when the module's memory grows or the game is deleted, so the page
// should ask for it afresh or copy the bytes. The cast counts on a cell code being one byte, since
// the view's length is the number of squares.
val BoardBytes(const WebGame& game) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(game.Game().board.data());
    return val(emscripten::typed_memory_view(game.Game().board.size(), bytes));
}

// 0 for text the "Select Puzzle" dialog refuses.
int AcceptedNumber(const std::string& text) {
    return AcceptedPuzzleNumber(TypedPuzzleNumber(text)).value_or(0);
}

// The arrow command that a move letter stands for; 0 for any other character.
int LetterCommand(const std::string& letter) {
    // Indexed by the direction number, so the order must stay that of LetterDirection: up, down,
    // left, right. Direction 2 gives IDM_MOVE_LEFT.
    constexpr int commands[] = {IDM_MOVE_UP, IDM_MOVE_DOWN, IDM_MOVE_LEFT, IDM_MOVE_RIGHT};
    if (letter.size() != 1) return 0;
    const auto direction = LetterDirection(letter[0]);
    return direction ? commands[*direction] : 0;
}

// The move a history letter records, by name: its kind (step, smallBox,
// largeBox) and its direction (up, down, left, right); undefined for any
// other character.
val LetterMoveValue(const std::string& letter) {
    // Both lists are indexed by the numbers in Move, so their order must follow the MoveKind
    // enumerators and the direction numbering.
    constexpr const char* kinds[] = {"step", "smallBox", "largeBox"};
    constexpr const char* directions[] = {"up", "down", "left", "right"};
    // An empty string or one of several letters counts as no move, the same as an unknown letter.
    const std::optional<Move> move = letter.size() == 1 ? LetterMove(letter[0]) : std::nullopt;
    if (!move) return val::undefined();
    val result = val::object();
    result.set("kind", kinds[static_cast<int>(move->kind)]);
    result.set("direction", directions[move->direction]);
    return result;
}

// Loads the puzzle into a temporary game just to read its size, so the page's own game is
// untouched. The number is checked first, so the loader is called only with numbers that
// IsBuiltinPuzzle accepts.
val BuiltinPuzzleSize(int number) {
    if (!IsBuiltinPuzzle(number)) return val::undefined();
    auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, number);
    val size = val::object();
    size.set("width", game->width);
    size.set("height", game->height);
    return size;
}

std::string WebWalkPath(const WebGame& game, int row, int col) {
    return WalkPath(game.Game(), row, col);
}

}  // namespace

// Runs while the module starts, before the page can create a WebGame. Free functions that take a
// WebGame first are registered as methods too: embind passes the JavaScript object as that
// argument, which lets them convert results without changing WebGame. A function registered under
// a new name changes what the page must call.
EMSCRIPTEN_BINDINGS(kelvarin) {
    using namespace emscripten;
    const auto game = class_<WebGame>("WebGame");
    // Adds the picture's methods to the same class, so the page finds them on the WebGame object
    // with those below.
    BindPicture(game);
    game.constructor<>()
        .function("runCommand", &WebGame::RunCommand)
        .function("answerSelectPuzzle", &AnswerSelectPuzzle)
        .function("answerClipboard", &WebGame::AnswerClipboard)
        .function("openFile", &WebGame::OpenFile)
        .function("takeEffects", &TakeEffects)
        .function("state", &StateValue)
        .function("title", &Title)
        .function("solved", &Solved)
        .function("currentPuzzle", &CurrentPuzzle)
        .function("historyPosition", &HistoryPosition)
        .function("recordedHistory", &WebRecordedHistory)
        .function("boardBytes", &BoardBytes)
        .function("solverPosition", &SolverPosition)
        .function("startPosition", &StartPosition)
        .function("walkPath", &WebWalkPath);

    // These need no game and are called on the module itself.
    function("acceptedPuzzleNumber", &AcceptedNumber);
    function("letterCommand", &LetterCommand);
    function("letterMove", &LetterMoveValue);
    function("builtinPuzzleSize", &BuiltinPuzzleSize);
    constant("BUILTIN_PUZZLE_COUNT", BuiltinPuzzleCount);
    constant("TILE_SIZE", TileSize);
    constant("BOARD_SIZE", BoardSize);
    constant("PUZZLE_PATH_CAPACITY", static_cast<int>(PuzzlePathCapacity));

    // The page reads the command numbers from the module, so it needs no list of its own that
    // could drift from the header.
    constant("IDM_LOAD_BUILTIN", IDM_LOAD_BUILTIN);
    constant("IDM_EXIT", IDM_EXIT);
    constant("IDM_ABOUT", IDM_ABOUT);
    constant("IDM_RELOAD", IDM_RELOAD);
    constant("IDM_REDO", IDM_REDO);
    constant("IDM_RESTART", IDM_RESTART);
    constant("IDM_UNDO", IDM_UNDO);
    constant("IDM_OPEN", IDM_OPEN);
    constant("IDM_COPY_SOLUTION", IDM_COPY_SOLUTION);
    constant("IDM_PREVIOUS", IDM_PREVIOUS);
    constant("IDM_NEXT", IDM_NEXT);
    constant("IDM_PASTE_SOLUTION", IDM_PASTE_SOLUTION);
    constant("IDM_SAVE_AS", IDM_SAVE_AS);
    // The four commands LetterCommand can answer with.
    constant("IDM_MOVE_UP", IDM_MOVE_UP);
    constant("IDM_MOVE_DOWN", IDM_MOVE_DOWN);
    constant("IDM_MOVE_LEFT", IDM_MOVE_LEFT);
    constant("IDM_MOVE_RIGHT", IDM_MOVE_RIGHT);
}

}  // namespace kelvarin::web
