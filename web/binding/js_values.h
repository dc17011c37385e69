#pragma once
// The shapes the page's modules share with its JavaScript: a position as
// the workers take it, the limits and progress of a long search, and a
// drawn picture. Each module that speaks one of them includes it from here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

#include "model/game_state.h"
#include "solver/solver.h"

namespace kelvarin::web {

// { board: 2500 cell codes, width, height, playerRow, playerCol }.
inline emscripten::val PositionValue(const GameState& game) {
    emscripten::val board = emscripten::val::array();
    for (const CellCode code : game.board) board.call<void>("push", static_cast<int>(code));
    emscripten::val result = emscripten::val::object();
    result.set("board", board);
    result.set("width", game.width);
    result.set("height", game.height);
    result.set("playerRow", game.playerRow);
    result.set("playerCol", game.playerCol);
    return result;
}

// The game a position value describes; null when its board is not a
// whole board.
inline std::unique_ptr<GameState> GameFromPosition(const emscripten::val& position) {
    auto game = std::make_unique<GameState>();
    const auto board = emscripten::convertJSArrayToNumberVector<int>(position["board"]);
    if (board.size() != game->board.size()) return nullptr;
    std::transform(board.begin(), board.end(), game->board.begin(),
                   [](int code) { return static_cast<CellCode>(code); });
    game->width = position["width"].as<int>();
    game->height = position["height"].as<int>();
    game->playerRow = position["playerRow"].as<int>();
    game->playerCol = position["playerCol"].as<int>();
    return game;
}

// { seconds, memoryBytes }.
inline solver::Limits LimitsFromValue(const emscripten::val& limits) {
    solver::Limits result;
    result.maxSeconds = limits["seconds"].as<double>();
    result.maxMemoryBytes = static_cast<std::uint64_t>(limits["memoryBytes"].as<double>());
    return result;
}

// onProgress(states, seconds), called now and then while a search runs;
// the callback holds the value by reference, so it lives no longer than it.
inline std::function<void(const solver::Progress&)> ProgressReporter(
    const emscripten::val& onProgress) {
    return [&onProgress](const solver::Progress& progress) {
        onProgress(static_cast<double>(progress.states), progress.seconds);
    };
}

template <typename Area>
emscripten::val AreaValue(const Area& area) {
    emscripten::val result = emscripten::val::object();
    result.set("x", area.x);
    result.set("y", area.y);
    result.set("width", area.width);
    result.set("height", area.height);
    return result;
}

// updatePicture, pictureWidth, pictureHeight and pictureRgba on a class
// that keeps a picture of the board: the page draws the game and the
// editor's drawing alike. pictureRgba is a view into the module's memory,
// valid until the memory next grows.
template <typename Owner>
void BindPicture(const emscripten::class_<Owner>& owner) {
    owner
        .function(
            "updatePicture", +[](Owner& self) { return AreaValue(self.UpdatePicture()); })
        .function(
            "pictureWidth", +[](const Owner& self) { return self.Picture().Width(); })
        .function(
            "pictureHeight", +[](const Owner& self) { return self.Picture().Height(); })
        .function(
            "pictureRgba", +[](const Owner& self) {
                const auto& picture = self.Picture();
                const auto size = static_cast<std::size_t>(picture.Width()) *
                                  static_cast<std::size_t>(picture.Height()) * 4;
                return emscripten::val(emscripten::typed_memory_view(size, picture.Rgba()));
            });
}

}  // namespace kelvarin::web
