/*
 * Turns a game into JSON by visiting its fields and letting each field's type choose the FieldJson
 * overload, so a field of a type that none of them fits needs a new overload.
 */
#include "game_json.h"

#include <string>
#include <string_view>

#include "model/game_fields.h"

namespace kelvarin::cli {
namespace {

nlohmann::ordered_json FieldJson(int value) { return value; }
nlohmann::ordered_json FieldJson(bool value) { return value; }
nlohmann::ordered_json FieldJson(std::string_view letters) { return std::string(letters); }

// Rows of cell codes, the whole board beyond the puzzle's rectangle too.
nlohmann::ordered_json FieldJson(const Board& board) {
    auto rows = nlohmann::ordered_json::array();
    for (int row = 0; row < BoardSize; ++row) {
        auto cells = nlohmann::ordered_json::array();
        for (int col = 0; col < BoardSize; ++col)
            cells.push_back(static_cast<int>(board[static_cast<std::size_t>(CellIndex(row, col))]));
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

nlohmann::ordered_json GameJson(const GameState& game) {
    nlohmann::ordered_json json;
    // Keys appear in the order of the visit, since ordered_json keeps insertion order; reordering
    // the fields there changes the output.
    ForEachGameField(
        game, [&json](const char* name, const auto& value) { json[name] = FieldJson(value); });
    return json;
}

}  // namespace kelvarin::cli
