#include "puzzles/builtin_puzzles.h"

#include <array>
#include <string_view>

#include "puzzles/puzzle_file.h"

namespace kelvarin {
namespace {

// Each grid is a puzzle file's text, read by the puzzle file reader, so the
// built-in puzzles and the files share one character table and one set of
// rules.
constexpr std::array<std::string_view, BuiltinPuzzleCount> kGrids{
    // Puzzle 1
    "#####\n"
    "#---#\n"
    "#H@C#\n"
    "#---#\n"
    "#####\n",
    // Puzzle 2
    "#####\n"
    "#---#\n"
    "#D@G#\n"
    "#---#\n"
    "#####\n",
    // Puzzle 3
    "#####\n"
    "#@-c#\n"
    "#-D-#\n"
    "#H--#\n"
    "#####\n",
    // Puzzle 4
    "#####\n"
    "#-b-#\n"
    "#E@B#\n"
    "#-d-#\n"
    "#####\n",
    // Puzzle 5
    "######\n"
    "#--@B#\n"
    "#-#E-#\n"
    "#-g#-#\n"
    "#d---#\n"
    "######\n",
    // Puzzle 6
    "######\n"
    "#-b-@#\n"
    "#-Ghc#\n"
    "#Bhe-#\n"
    "#--d-#\n"
    "######\n",
    // Puzzle 7
    "######\n"
    "#--@-#\n"
    "#Ah-c#\n"
    "#a-hc#\n"
    "#aH-c#\n"
    "######\n",
    // Puzzle 8
    "######\n"
    "#-cB-#\n"
    "#b@gh#\n"
    "#Ehdc#\n"
    "#-dh-#\n"
    "######\n",
    // Puzzle 9
    "#######\n"
    "#F-a-##\n"
    "#-#---#\n"
    "#---#-#\n"
    "#--#A-#\n"
    "#@#--c#\n"
    "#######\n",
    // Puzzle 10
    "#######\n"
    "#-----#\n"
    "#ah#-##\n"
    "#DG---#\n"
    "#@#b#d#\n"
    "#-----#\n"
    "#######\n",
    // Puzzle 11
    "#######\n"
    "#----F#\n"
    "#ahdh-#\n"
    "#-###@#\n"
    "#-fbfC#\n"
    "#h----#\n"
    "#######\n",
    // Puzzle 12
    "#######\n"
    "#---f-#\n"
    "#-#h-H#\n"
    "#a--#-#\n"
    "#-c#-b#\n"
    "#a--D@#\n"
    "#######\n",
    // Puzzle 13
    "######\n"
    "#--A-#\n"
    "#-hH@#\n"
    "######\n",
    // Puzzle 14
    "#######\n"
    "#---b-#\n"
    "#-Dc@H#\n"
    "#######\n",
    // Puzzle 15
    "########\n"
    "#-@g---#\n"
    "#--DGd-#\n"
    "########\n",
    // Puzzle 16
    "########\n"
    "#--Ea--#\n"
    "#de--@D#\n"
    "########\n",
    // Puzzle 17
    "########\n"
    "#e---@-#\n"
    "#d-ED--#\n"
    "########\n",
    // Puzzle 18
    "#######\n"
    "#@-C--#\n"
    "#AHE--#\n"
    "#######\n",
};

}  // namespace

int LoadBuiltinPuzzle(GameState& game, int number) {
    game.historyLength = 0;
    game.historyPosition = 0;
    game.board.fill(Floor);
    if (IsBuiltinPuzzle(number)) {
        ParsePuzzleText(game, kGrids[static_cast<std::size_t>(number - 1)]);
    }
    return 0;
}

}  // namespace kelvarin
