#pragma once

#include <nlohmann/json.hpp>

#include "model/game_state.h"

namespace kelvarin::cli {

// The game as one JSON object, fields in a fixed order.
nlohmann::ordered_json GameJson(const GameState& game);

}  // namespace kelvarin::cli
