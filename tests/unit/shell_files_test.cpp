/*
 * Opens and reloads puzzle files through the shell, with real files on disk and a desktop that
 * answers with a preset path. A successful open shows the new puzzle, sets the current puzzle to 0
 * and keeps the path, which a later open offers as its starting point and a reload reads again. A
 * failed or cancelled one must leave game, puzzle number, path and title as they were. The same
 * outcomes are checked both through the messages shown and through the values that Open and Reload
 * return.
 */
#include <filesystem>
#include <fstream>

#include "app/game_commands.h"
#include "puzzles/puzzle_file.h"
#include "shell_fixture.h"

namespace kelvarin {
namespace {

using testing::SameGame;
using testing::ShellTest;
using Calls = std::vector<std::string>;

// The two rooms differ in size, 5 x 3 and 7 x 4, so the title tells which one is loaded. In both,
// the player has room for one step to the right.
constexpr char kFivePuzzle[] = "#####\n#@-H#\n#####\n";
constexpr char kSevenPuzzle[] = "#######\n#-@-c-#\n#-----#\n#######\n";

// Puzzle files in a folder of their own, removed with the test.
class ShellFileTest : public ShellTest {
  protected:
    // The folder bears the name of the running test, so tests do not meet in one folder. Clearing
    // it first removes what an aborted run may have left behind.
    ShellFileTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("kelvarin-shell-") + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ShellFileTest() override { std::filesystem::remove_all(folder); }

    // The temporary stream is closed at the end of its statement, so the bytes are written before
    // the path is returned. Writing to an existing name replaces its content, which the reload
    // tests rely on.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // The chosen path stays set afterwards, so a later IDM_OPEN gets the same answer unless the
    // test changes it.
    void Open(const std::string& path) {
        desktop.chosenFile = path;
        shell.RunCommand(IDM_OPEN);
    }

    static std::string FileTitle(const std::string& path, int width, int height, int moves) {
        return "title Kelvarin [" + path + "] [" + std::to_string(width) + " x " +
               std::to_string(height) + "] (" + std::to_string(moves) + " moves)";
    }

    static std::string FailureMessage(const std::string& path, PuzzleFileResult result) {
        return "message Puzzle not loaded: The puzzle file\n" + path + "\ncannot be loaded.\n\n" +
               std::string(PuzzleFileResultText(result));
    }

    // Reads the buffer as a C string, up to its first null character.
    std::string KeptPath() const { return state.puzzleFilePath.data(); }

    std::filesystem::path folder;
};

TEST_F(ShellFileTest, OpenShowsTheFileUnderItsFullPathAndOffersItAgain) {
    const std::string path = Write("five.kvn", kFivePuzzle);
    Open(path);
    EXPECT_EQ(TakeCalls(), (Calls{"choose file from ", "repaint", FileTitle(path, 5, 3, 0)}));
    EXPECT_EQ(state.currentPuzzle, 0);
    EXPECT_EQ(KeptPath(), path);

    // With no file chosen the dialog counts as cancelled. It must still be offered the kept path,
    // and the move made before it must survive.
    desktop.chosenFile.reset();
    Run({IDM_MOVE_RIGHT, IDM_OPEN});
    EXPECT_EQ(TakeCalls(),
              (Calls{"repaint", FileTitle(path, 5, 3, 1), "choose file from " + path}));
    EXPECT_EQ(KeptPath(), path);
    EXPECT_EQ(game->historyPosition, 1);
}

// The puzzle number is 0 here, and simply adding one to it would lead to built-in puzzle 1.
TEST_F(ShellFileTest, NextAndPreviousDoNothingForAFilePuzzle) {
    Open(Write("five.kvn", kFivePuzzle));
    TakeCalls();
    Run({IDM_NEXT, IDM_PREVIOUS});
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(state.currentPuzzle, 0);
}

TEST_F(ShellFileTest, FailedOpenNamesTheFileAndWhatIsWrongAndChangesNothing) {
    const std::string good = Write("good.kvn", kSevenPuzzle);
    // Each case has one thing wrong: the line of 51 characters and the text of 51 lines both
    // contain a player, so NoPlayer cannot be the reason they fail. /dev/zero has no end, so the
    // test finishes only if reading stops at a limit.
    const struct {
        std::string path;
        PuzzleFileResult result;
    } cases[] = {
        {(folder / "missing.kvn").string(), PuzzleFileResult::CannotOpen},
        {Write("wide.kvn", "@" + std::string(50, '#') + "\n"), PuzzleFileResult::LineTooLong},
        {Write("lines.kvn",
               [] {
                   std::string text = "@\n";
                   for (int i = 0; i < 50; ++i) text += "#\n";
                   return text;
               }()),
         PuzzleFileResult::TooManyLines},
        {Write("noplayer.kvn", "#####\n#-H-#\n#####\n"), PuzzleFileResult::NoPlayer},
        {"/dev/zero", PuzzleFileResult::TooLarge},  // a file that never ends
    };
    // The first round fails on top of a built-in puzzle with an empty kept path, the second on top
    // of a file puzzle. The move made in each round gives the game a history that a failed open
    // could lose.
    for (bool fromFile : {false, true}) {
        if (fromFile) Open(good);
        Run({IDM_MOVE_RIGHT});
        const GameState before = *game;
        const ShellState stateBefore = state;
        const std::string titleBefore(shell.Title());
        for (const auto& c : cases) {
            TakeCalls();
            Open(c.path);
            // The dialog starts from the path of the last puzzle that loaded, not from that of the
            // case that failed before.
            EXPECT_EQ(TakeCalls(),
                      (Calls{"choose file from " + std::string(stateBefore.puzzleFilePath.data()),
                             FailureMessage(c.path, c.result)}))
                << c.path;
            EXPECT_EQ(desktop.lastIcon, MessageIcon::Warning);
            EXPECT_TRUE(SameGame(*game, before)) << c.path;
            EXPECT_EQ(state.currentPuzzle, stateBefore.currentPuzzle);
            EXPECT_EQ(state.puzzleFilePath, stateBefore.puzzleFilePath);
            EXPECT_EQ(shell.Title(), titleBefore);
        }
    }
}

TEST_F(ShellFileTest, CancelledOpenChangesNothing) {
    Run({IDM_MOVE_UP});
    TakeCalls();
    const GameState before = *game;
    Run({IDM_OPEN});
    EXPECT_EQ(TakeCalls(), Calls{"choose file from "});
    EXPECT_TRUE(SameGame(*game, before));
    EXPECT_EQ(state.currentPuzzle, 1);
    EXPECT_EQ(KeptPath(), "");
}

// What a front end that opens files itself learns of the outcome, the
// notices apart.
TEST_F(ShellFileTest, OpenAndReloadAnswerWhatReadingTheFileGave) {
    // An empty optional means that no file was chosen, which keeps a cancelled dialog apart from a
    // file that failed.
    EXPECT_EQ(shell.Open(), std::nullopt);                // no file chosen
    EXPECT_EQ(shell.Reload(), PuzzleFileResult::Loaded);  // the built-in puzzle
    const std::string path = Write("five.kvn", kFivePuzzle);
    desktop.chosenFile = path;
    EXPECT_EQ(shell.Open(), PuzzleFileResult::Loaded);
    // The same file now lacks a player. The failed reload keeps its path, so the next dialog still
    // starts from it.
    Write("five.kvn", "#####\n#-H-#\n#####\n");
    EXPECT_EQ(shell.Reload(), PuzzleFileResult::NoPlayer);
    desktop.chosenFile = (folder / "missing.kvn").string();
    EXPECT_EQ(shell.Open(), PuzzleFileResult::CannotOpen);
    EXPECT_EQ(KeptPath(), path);
    EXPECT_EQ(TakeCalls(),
              (Calls{"choose file from ", "repaint", BuiltinTitle(1, 5, 5, 0), "choose file from ",
                     "repaint", FileTitle(path, 5, 3, 0),
                     FailureMessage(path, PuzzleFileResult::NoPlayer), "choose file from " + path,
                     FailureMessage(desktop.chosenFile.value(), PuzzleFileResult::CannotOpen)}));
}

// Restart keeps the moves for redo; reload sets the puzzle up anew and drops them.
TEST_F(ShellFileTest, ReloadStartsTheBuiltinPuzzleAgainWithNothingToRedo) {
    Run({IDM_MOVE_UP, IDM_MOVE_LEFT});
    TakeCalls();
    Run({IDM_RELOAD});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", BuiltinTitle(1, 5, 5, 0)}));
    Run({IDM_REDO});
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(ShellFileTest, ReloadReadsTheFileAnewFromDisk) {
    const std::string path = Write("changing.kvn", kFivePuzzle);
    Open(path);
    Run({IDM_MOVE_RIGHT});
    // The new content has another size, so the 7 x 4 in the title proves that nothing remembered
    // from the first reading was used.
    Write("changing.kvn", kSevenPuzzle);
    TakeCalls();
    Run({IDM_RELOAD});
    EXPECT_EQ(TakeCalls(), (Calls{"repaint", FileTitle(path, 7, 4, 0)}));
    EXPECT_EQ(game->historyLength, 0);
}

// The file is deleted after loading, so the game in progress is all that is left of it and must
// not be given up.
TEST_F(ShellFileTest, FailedReloadNamesTheFileAndKeepsTheGame) {
    const std::string path = Write("vanishing.kvn", kFivePuzzle);
    Open(path);
    Run({IDM_MOVE_RIGHT});
    std::filesystem::remove(path);
    TakeCalls();
    const GameState before = *game;
    const std::string titleBefore(shell.Title());
    Run({IDM_RELOAD});
    EXPECT_EQ(TakeCalls(), Calls{FailureMessage(path, PuzzleFileResult::CannotOpen)});
    EXPECT_TRUE(SameGame(*game, before));
    EXPECT_EQ(state.currentPuzzle, 0);
    EXPECT_EQ(KeptPath(), path);
    EXPECT_EQ(shell.Title(), titleBefore);
}

}  // namespace
}  // namespace kelvarin
