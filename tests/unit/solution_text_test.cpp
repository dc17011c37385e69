/*
 * Checks the solution text on the model alone, without a shell: exporting the applied moves,
 * replaying a text, and the script language that adds commands to the moves. Replay goes through
 * the text character by character and calls an action after each, and the tests count those calls
 * and compare the exported letters.
 */
#include "model/solution_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_commands.h"
#include "app/script.h"
#include "game_fixture.h"
#include "model/completion.h"
#include "model/history.h"
#include "puzzles/builtin_puzzles.h"

namespace kelvarin {
namespace {

using testing::Builtin;

// Returns how often the action ran, which counts characters looked at and not moves made.
int Replay(GameState& game, std::string_view text) {
    int actions = 0;
    ReplaySolution(game, text, [&] { ++actions; });
    return actions;
}

TEST(SolutionText, ExportsOnlyTheAppliedLetters) {
    auto game = Builtin(1);
    EXPECT_EQ(ExportSolution(*game), "");
    Replay(*game, "uld");
    UndoMove(*game);
    EXPECT_EQ(ExportSolution(*game), "ul");
    EXPECT_EQ(game->historyLength, 3);
}

TEST(SolutionText, ReplayRunsTheActionPerCharacterAndDecidesKindsFromTheBoard) {
    auto game = Builtin(1);
    // Ten characters, five of them moves. The fourth move is typed as a small "r" but recorded as
    // "R", since the board decides whether a box moves.
    EXPECT_EQ(Replay(*game, "U L\nx9DrR!"), 10);
    EXPECT_EQ(ExportSolution(*game), "uldRR");
    EXPECT_EQ(IsSolved(*game), 1);
}

TEST(SolutionText, CopiedGameReplaysAfterRestart) {
    auto game = Builtin(1);
    Replay(*game, "uldrr");
    const std::string copied(ExportSolution(*game));
    const auto atCopy = std::make_unique<GameState>(*game);
    RestartGame(*game);
    Replay(*game, copied);
    EXPECT_EQ(game->board, atCopy->board);
    EXPECT_EQ(game->historyPosition, atCopy->historyPosition);
    EXPECT_EQ(game->historyLength, game->historyPosition);
    EXPECT_EQ(ExportSolution(*game), copied);
}

TEST(SolutionText, ReplayAppendsFromThePresentPositionAndLooksAt29999Characters) {
    auto game = Builtin(3);
    Replay(*game, "rrr<");  // the third step is refused, "<" is no move
    // In a script "<" is undo, where replay skipped it above. Two undos leave position 0 and
    // length 2.
    RunScript(*game, ShellState{}, "<<");
    EXPECT_EQ(game->historyLength, 2);
    Replay(*game, "d");  // the redo list goes with the first new move
    EXPECT_EQ(ExportSolution(*game), "d");
    EXPECT_EQ(game->historyLength, 1);
    std::string longText(ReplayMaxLength, ' ');
    longText += "d";
    auto fresh = Builtin(3);
    EXPECT_EQ(Replay(*fresh, longText), static_cast<int>(ReplayMaxLength));
    EXPECT_EQ(fresh->historyPosition, 0);
}

// "uldrr^>>" restarts and redoes two moves, so "ul" is applied with 5 still recorded, while "~"
// reloads and leaves none. In "ul<l" the new move replaces the undone one and the record stays at
// 2.
TEST(Script, RunsMovesAndTheUndoRedoRestartReloadCommands) {
    struct Case {
        std::string_view script;
        std::string_view applied;
        int recorded;
    };
    const Case cases[] = {
        {"uldrr", "uldRR", 5}, {"uldrr<<", "uld", 5}, {"uldrr<<>", "uldR", 5},
        {"uldrr^", "", 5},     {"uldrr^>>", "ul", 5}, {"uldrr~", "", 0},
        {"<>^~ ?", "", 0},     {"ul<l", "ul", 2},     {"uldrr>>>", "uldRR", 5},
    };
    for (const Case& c : cases) {
        auto game = Builtin(1);
        RunScript(*game, ShellState{}, c.script);
        EXPECT_EQ(ExportSolution(*game), c.applied) << c.script;
        EXPECT_EQ(game->historyLength, c.recorded) << c.script;
    }
}

}  // namespace
}  // namespace kelvarin
