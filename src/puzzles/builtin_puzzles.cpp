#include "puzzles/builtin_puzzles.h"

#include <array>
#include <string_view>

#include "puzzles/puzzle_chars.h"

namespace kelvarin {
namespace {

// Each grid is its rows, top first, each row exactly the puzzle's width.
constexpr std::array<std::string_view, BuiltinPuzzleCount> kGrids{
    "#####|#---#|#H@C#|#---#|#####",
    "#####|#---#|#D@G#|#---#|#####",
    "#####|#@-c#|#-D-#|#H--#|#####",
    "#####|#-b-#|#E@B#|#-d-#|#####",
    "######|#--@B#|#-#E-#|#-g#-#|#d---#|######",
    "######|#-b-@#|#-Ghc#|#Bhe-#|#--d-#|######",
    "######|#--@-#|#Ah-c#|#a-hc#|#aH-c#|######",
    "######|#-cB-#|#b@gh#|#Ehdc#|#-dh-#|######",
    "#######|#F-a-##|#-#---#|#---#-#|#--#A-#|#@#--c#|#######",
    "#######|#-----#|#ah#-##|#DG---#|#@#b#d#|#-----#|#######",
    "#######|#----F#|#ahdh-#|#-###@#|#-fbfC#|#h----#|#######",
    "#######|#---f-#|#-#h-H#|#a--#-#|#-c#-b#|#a--D@#|#######",
    "######|#--A-#|#-hH@#|######",
    "#######|#---b-#|#-Dc@H#|#######",
    "########|#-@g---#|#--DGd-#|########",
    "########|#--Ea--#|#de--@D#|########",
    "########|#e---@-#|#d-ED--#|########",
    "#######|#@-C--#|#AHE--#|#######",
};

constexpr char kRowSeparator = '|';

void ClearGame(GameState& game) {
    game.historyLength = 0;
    game.historyPosition = 0;
    game.board.fill(Floor);
}

void WriteGrid(GameState& game, std::string_view grid) {
    int row = 0;
    int col = 0;
    for (char character : grid) {
        if (character == kRowSeparator) {
            ++row;
            col = 0;
            continue;
        }
        CellAt(game, row, col) =
            PuzzleCharCode(static_cast<unsigned char>(character)).value_or(Floor);
        if (character == '@') {
            game.playerRow = row;
            game.playerCol = col;
        }
        ++col;
    }
    game.width = static_cast<std::int32_t>(grid.find(kRowSeparator));
    game.height = row + 1;
}

}  // namespace

int LoadBuiltinPuzzle(GameState& game, int number) {
    ClearGame(game);
    if (IsBuiltinPuzzle(number)) WriteGrid(game, kGrids[static_cast<std::size_t>(number - 1)]);
    return 0;
}

}  // namespace kelvarin
