/*
 * Runs menu commands through the shell and checks the exact sequence of desktop calls each one
 * causes, along with the game and the current puzzle. A command that acts repaints first and then
 * sets the title, and a notice comes last. Commands with nothing to do must make no calls, so an
 * empty call list is as much a result here as a full one. The expected titles carry puzzle number,
 * size and applied moves, which makes them a check on the game state too.
 */
#include <climits>
#include <optional>

#include "app/about_text.h"
#include "app/select_puzzle.h"
#include "model/completion.h"
#include "shell_fixture.h"

namespace kelvarin {
namespace {

using testing::SameGame;
using testing::ShellTest;
using Calls = std::vector<std::string>;

const std::string kSolvedMessage = "message Solved!: Congratulations!";

// The fixture has already started its own shell and dropped the calls, so the start itself needs a
// fresh one here.
TEST_F(ShellTest, StartTitlesPuzzleOneBeforeAnyPaint) {
    ShellState freshState;
    testing::FakeDesktop freshDesktop;
    auto freshGame = std::make_unique<GameState>();
    Shell fresh(*freshGame, freshState, freshDesktop);
    fresh.Start();
    EXPECT_EQ(freshDesktop.calls, Calls{BuiltinTitle(1, 5, 5, 0)});
    EXPECT_EQ(freshGame->width, 5);
}

// The refused move leaves the count at 1 but makes the same calls as an accepted one.
TEST_F(ShellTest, MoveRepaintsThenRetitlesAlsoWhenRefused) {
    Run({IDM_MOVE_UP});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 1)}));
    Run({IDM_MOVE_UP});  // into the wall
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 1)}));
    EXPECT_EQ(Applied(), "u");
}

TEST_F(ShellTest, EachArrowKeyGoesItsOwnWay) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN, IDM_MOVE_RIGHT});
    EXPECT_EQ(Applied(), "uldR");
}

// The fifth move solves the puzzle. The notice depends on the board after the key and not on
// whether the move was accepted, so a refused key shows it again.
TEST_F(ShellTest, SolvingMoveShowsNoticeAfterTheTitleAndEveryKeyWhileSolved) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN, IDM_MOVE_RIGHT});
    EXPECT_EQ(desktop.Count(kSolvedMessage), 0u);
    TakeCalls();
    Run({IDM_MOVE_RIGHT});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 5), kSolvedMessage}));
    EXPECT_EQ(desktop.lastIcon, MessageIcon::Information);

    Run({IDM_MOVE_RIGHT});  // refused, still solved
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 5), kSolvedMessage}));
    Run({IDM_MOVE_LEFT});  // carries the small box out again
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 6)}));
}

// Unlike a refused move, an undo or redo with nothing to act on does not even repaint.
TEST_F(ShellTest, UndoAndRedoActOnlyWhenThereIsAMove) {
    Run({IDM_UNDO, IDM_REDO});
    EXPECT_TRUE(desktop.calls.empty());

    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN});
    TakeCalls();
    Run({IDM_UNDO});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 2)}));
    Run({IDM_REDO});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 3)}));
    Run({IDM_REDO});
    EXPECT_TRUE(desktop.calls.empty());
}

// Restart takes the position back to 0 but leaves the length at 3, so three redos bring the moves
// back one by one.
TEST_F(ShellTest, RestartRepaintsOnceAndKeepsTheMovesForRedo) {
    Run({IDM_RESTART});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 0)}));

    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN});
    TakeCalls();
    Run({IDM_RESTART});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 0)}));
    EXPECT_EQ(game->historyLength, 3);
    Run({IDM_REDO, IDM_REDO, IDM_REDO});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 1), "repaint",
                                  BuiltinTitle(1, 5, 5, 2), "repaint", BuiltinTitle(1, 5, 5, 3)}));
}

// The history holds two letters with the position at 1, and both are overwritten with "x", which
// names no move. Undo and redo then do nothing, while restart must end without reaching position
// 0: it still repaints once, and the title keeps its count of 1.
TEST_F(ShellTest, ARecordChangedFromOutsideEndsRestartAndIsNeitherUndoneNorRedone) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_UNDO});
    game->history[0] = game->history[1] = 'x';
    TakeCalls();
    // Copied after the overwriting, so the comparison at the end covers only what the commands
    // did.
    const auto before = std::make_unique<GameState>(*game);
    Run({IDM_UNDO, IDM_REDO});
    EXPECT_TRUE(desktop.calls.empty());
    Run({IDM_RESTART});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 1)}));
    EXPECT_TRUE(SameGame(*before, *game));
}

// Compare the move command, which shows the notice on reaching this same position.
TEST_F(ShellTest, RedoThatSolvesShowsNoNotice) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN, IDM_MOVE_RIGHT, IDM_MOVE_RIGHT, IDM_UNDO});
    TakeCalls();
    Run({IDM_REDO});
    EXPECT_TRUE(IsSolved(*game));
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 5)}));
}

// 0 and 19 lie just outside the range. UINT_MAX would become -1 if it were converted to int before
// the check.
TEST(SelectPuzzleAnswer, AcceptsOnlyTheBuiltinNumbers) {
    const struct {
        unsigned int typed;
        std::optional<int> answer;
    } cases[] = {{0, std::nullopt},       {1, 1}, {17, 17}, {18, 18}, {19, std::nullopt},
                 {UINT_MAX, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(AcceptedPuzzleNumber(c.typed), c.answer) << c.typed;
}

TEST_F(ShellTest, AcceptedDialogSetsTheChosenPuzzleUpWithAFreshHistory) {
    Run({IDM_MOVE_UP});
    TakeCalls();
    desktop.dialogAnswer = 18;
    Run({IDM_LOAD_BUILTIN});
    EXPECT_EQ(TakeCalls(), (Calls{"select puzzle dialog", "repaint", BuiltinTitle(18, 7, 4, 0)}));
    EXPECT_EQ(state.currentPuzzle, 18);
    EXPECT_EQ(game->historyLength, 0);
}

// The test sets no dialogAnswer, which stands for a dialog closed without a choice.
TEST_F(ShellTest, ClosedDialogLeavesEverythingAsItWas) {
    Run({IDM_MOVE_UP});
    TakeCalls();
    const GameState before = *game;
    Run({IDM_LOAD_BUILTIN});
    EXPECT_EQ(TakeCalls(), Calls{"select puzzle dialog"});
    EXPECT_TRUE(SameGame(*game, before));
    EXPECT_EQ(state.currentPuzzle, 1);
}

TEST_F(ShellTest, NextAndPreviousStopAtTheEnds) {
    desktop.dialogAnswer = 17;
    Run({IDM_LOAD_BUILTIN, IDM_NEXT});
    TakeCalls();
    EXPECT_EQ(state.currentPuzzle, 18);
    // A move is made first so that a needless reload of puzzle 18 would show up as a lost history.
    // Puzzle 1 is treated the same way below.
    Run({IDM_MOVE_RIGHT});
    const GameState at18 = *game;
    TakeCalls();
    Run({IDM_NEXT});
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(SameGame(*game, at18));

    desktop.dialogAnswer = 2;
    Run({IDM_LOAD_BUILTIN, IDM_MOVE_UP});
    TakeCalls();
    Run({IDM_PREVIOUS});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 0)}));
    Run({IDM_MOVE_UP});
    const GameState at1 = *game;
    TakeCalls();
    Run({IDM_PREVIOUS});
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(SameGame(*game, at1));
    EXPECT_EQ(state.currentPuzzle, 1);
}

TEST_F(ShellTest, NextOnPuzzleOneShowsPuzzleTwo) {
    Run({IDM_MOVE_UP, IDM_NEXT});
    EXPECT_EQ(state.currentPuzzle, 2);
    EXPECT_EQ(desktop.calls.back(), BuiltinTitle(2, 5, 5, 0));
}

// The numbers mix small values, values in the 8000s and the identifier of a dialog, which is not a
// command. None may cause a call or change the game.
TEST_F(ShellTest, SaveAsAndUnknownIdentifiersDoNothing) {
    Run({IDM_MOVE_UP});
    TakeCalls();
    const GameState before = *game;
    for (int command : {IDM_SAVE_AS, 0, 1, 8000, 8008, 8015, 8100, 8105, IDD_SELECT_PUZZLE}) {
        shell.RunCommand(command);
        EXPECT_TRUE(desktop.calls.empty()) << command;
    }
    EXPECT_TRUE(SameGame(*game, before));
    EXPECT_EQ(state.currentPuzzle, 1);
}

TEST_F(ShellTest, ExitClosesTheWindowAndAboutShowsItsText) {
    Run({IDM_ABOUT});
    EXPECT_EQ(TakeCalls(), Calls{"message About: " + std::string(AboutText())});
    EXPECT_EQ(desktop.lastIcon, MessageIcon::Information);
    Run({IDM_EXIT});
    EXPECT_EQ(TakeCalls(), Calls{"close"});
}

}  // namespace
}  // namespace kelvarin
