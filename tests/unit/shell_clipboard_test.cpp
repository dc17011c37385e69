/*
 * Drives the copy and paste commands through the shell and checks the clipboard, the recorded
 * desktop calls and the game. Copy writes the applied part of the history, and paste replays the
 * text as moves from the present position. Most tests discard earlier calls with TakeCalls before
 * the command they examine.
 */
#include "model/completion.h"
#include "model/solution_text.h"
#include "shell_fixture.h"

namespace kelvarin {
namespace {

using testing::SameGame;
using testing::ShellTest;
using Calls = std::vector<std::string>;

TEST_F(ShellTest, CopyPutsExactlyTheAppliedLettersAndNothingElse) {
    Run({IDM_COPY_SOLUTION});
    EXPECT_EQ(desktop.clipboard, "");

    // The undone "d" is still in the history but past the position, so only "ul" may be copied.
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN, IDM_UNDO});
    TakeCalls();
    const GameState before = *game;
    Run({IDM_COPY_SOLUTION});
    EXPECT_EQ(TakeCalls(), Calls{"clipboard write"});
    EXPECT_EQ(desktop.clipboard, "ul");
    EXPECT_TRUE(SameGame(*game, before));
}

// The space is no move, yet it repaints and retitles too: three characters give three pairs of
// calls, with the counts 1, 1 and 2.
TEST_F(ShellTest, PasteRepaintsAndRetitlesForEveryCharacter) {
    desktop.clipboard = "u d";
    Run({IDM_PASTE_SOLUTION});
    EXPECT_EQ(TakeCalls(), (Calls{"clipboard read", "repaint", BuiltinTitle(1, 5, 5, 1), "repaint",
                                  BuiltinTitle(1, 5, 5, 1), "repaint", BuiltinTitle(1, 5, 5, 2)}));
    EXPECT_EQ(Applied(), "ud");
}

// Only five of the 13 characters are moves. The case of the pasted letters does not matter: the
// result has capitals just where a box was moved.
TEST_F(ShellTest, PasteThatSolvesShowsNoNotice) {
    desktop.clipboard = "U L\r\nD 9 R-R!";
    Run({IDM_PASTE_SOLUTION});
    EXPECT_TRUE(IsSolved(*game));
    EXPECT_EQ(Applied(), "uldRR");
    EXPECT_EQ(desktop.Count("repaint"), desktop.clipboard->size());
    for (const std::string& call : desktop.calls)
        EXPECT_EQ(call.rfind("message", 0), std::string::npos);
}

TEST_F(ShellTest, PasteWithoutTextDoesNothing) {
    Run({IDM_MOVE_UP});
    TakeCalls();
    const GameState before = *game;
    // No text at all and an empty text are different answers of the desktop, and both must leave
    // the game untouched.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        desktop.clipboard = text;
        Run({IDM_PASTE_SOLUTION});
        EXPECT_EQ(TakeCalls(), Calls{"clipboard read"});
        EXPECT_TRUE(SameGame(*game, before));
    }
}

// The only real move stands just past the limit; if it were replayed, the position would be 1.
TEST_F(ShellTest, PasteReplaysAtMostTheFirst29999Characters) {
    desktop.clipboard = std::string(ReplayMaxLength, 'x') + "u";
    Run({IDM_PASTE_SOLUTION});
    EXPECT_EQ(desktop.Count("repaint"), ReplayMaxLength);
    EXPECT_EQ(desktop.Count(BuiltinTitle(1, 5, 5, 0)), ReplayMaxLength);
    EXPECT_EQ(game->historyPosition, 0);
}

TEST_F(ShellTest, CopyRestartPasteBringsTheGameBackAndDropsTheRedoList) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_MOVE_DOWN, IDM_MOVE_RIGHT, IDM_MOVE_RIGHT, IDM_UNDO,
         IDM_COPY_SOLUTION});
    const GameState atCopy = *game;
    Run({IDM_RESTART, IDM_PASTE_SOLUTION});
    EXPECT_EQ(game->board, atCopy.board);
    EXPECT_EQ(game->playerRow, atCopy.playerRow);
    EXPECT_EQ(game->playerCol, atCopy.playerCol);
    EXPECT_EQ(Applied(), "uldR");
    // Before the restart the history held an undone fifth move. The first pasted move cuts off
    // that old tail, so nothing is left to redo.
    EXPECT_EQ(game->historyLength, game->historyPosition);
}

TEST_F(ShellTest, PasteAppendsAfterThePresentPosition) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT, IDM_UNDO});
    desktop.clipboard = "R";  // the player steps right: recorded as a step
    Run({IDM_PASTE_SOLUTION});
    EXPECT_EQ(Applied(), "ur");
    EXPECT_EQ(game->historyLength, 2);
}

}  // namespace
}  // namespace kelvarin
