#include "game_json.h"

#include "model/completion.h"
#include "model/solution_text.h"

namespace kelvarin::cli {
namespace {

nlohmann::ordered_json BoardJson(const GameState& game) {
    auto rows = nlohmann::ordered_json::array();
    for (int row = 0; row < BoardSize; ++row) {
        auto cells = nlohmann::ordered_json::array();
        for (int col = 0; col < BoardSize; ++col)
            cells.push_back(static_cast<int>(CellAt(game, row, col)));
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string RecordedLetters(const GameState& game) {
    const auto length = std::clamp(game.historyLength, 0, HistoryCapacity);
    return {game.history.data(), static_cast<std::size_t>(length)};
}

}  // namespace

nlohmann::ordered_json GameJson(const GameState& game) {
    nlohmann::ordered_json json;
    json["width"] = game.width;
    json["height"] = game.height;
    json["playerRow"] = game.playerRow;
    json["playerCol"] = game.playerCol;
    json["historyPosition"] = game.historyPosition;
    json["historyLength"] = game.historyLength;
    json["history"] = RecordedLetters(game);
    json["solved"] = IsSolved(game) == 1;
    json["board"] = BoardJson(game);
    return json;
}

}  // namespace kelvarin::cli
