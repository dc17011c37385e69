#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "model/completion.h"
#include "model/game_state.h"
#include "model/moves.h"
#include "solver/solver.h"

namespace kelvarin::testing {

// The answer of a plain search over whole game records: whether a solved
// position is reachable, its cost, and how many positions are reachable
// when none is solved.
struct ReferenceResult {
    bool solved = false;
    int moves = 0;
    int boxMoves = 0;
    std::size_t reachable = 0;
};

// The board and the player's square: everything a position is.
inline std::string PositionKey(const GameState& game) {
    std::string key(game.board.begin(), game.board.end());
    key.push_back(static_cast<char>(game.playerRow));
    key.push_back(static_cast<char>(game.playerCol));
    return key;
}

inline void LoadPosition(GameState& game, const std::string& key) {
    for (std::size_t i = 0; i < game.board.size(); ++i) {
        game.board[i] = static_cast<CellCode>(key[i]);
    }
    game.playerRow = static_cast<unsigned char>(key[CellCount]);
    game.playerCol = static_cast<unsigned char>(key[CellCount + 1]);
    game.historyPosition = 0;
    game.historyLength = 0;
}

// Tries the four moves with MovePlayer on a whole copy of the game record;
// the callback gets the position reached and whether a box moved.
template <typename Visit>
void ForEachMove(GameState& scratch, const std::string& key, Visit&& visit) {
    for (int d = 0; d < DirectionCount; ++d) {
        LoadPosition(scratch, key);
        if (!MovePlayer(scratch, static_cast<Direction>(d))) continue;
        const char letter = scratch.history[0];
        visit(scratch, letter >= 'A' && letter <= 'Z');
    }
}

// Fewest letters: breadth first, one layer at a time.
inline ReferenceResult ReferenceMoves(const GameState& start) {
    auto scratch = std::make_unique<GameState>(start);
    std::unordered_set<std::string> seen{PositionKey(start)};
    std::vector<std::string> layer{PositionKey(start)};
    if (IsSolved(start)) return {.solved = true};
    for (int depth = 1; !layer.empty(); ++depth) {
        std::vector<std::string> next;
        for (const std::string& key : layer) {
            bool solved = false;
            ForEachMove(*scratch, key, [&](const GameState& game, bool) {
                if (!seen.insert(PositionKey(game)).second) return;
                solved = solved || IsSolved(game) == 1;
                next.push_back(PositionKey(game));
            });
            if (solved) return {.solved = true, .moves = depth};
        }
        layer = std::move(next);
    }
    return {.reachable = seen.size()};
}

// Fewest box moves, then fewest letters: positions are settled in the order
// of that cost, the cheapest first.
inline ReferenceResult ReferenceBoxes(const GameState& start) {
    auto scratch = std::make_unique<GameState>(start);
    using Cost = std::pair<int, int>;
    std::map<Cost, std::vector<std::string>> open{{{0, 0}, {PositionKey(start)}}};
    std::unordered_set<std::string> settled;
    while (!open.empty()) {
        const auto [cost, keys] = *open.begin();
        open.erase(open.begin());
        for (const std::string& key : keys) {
            if (!settled.insert(key).second) continue;
            LoadPosition(*scratch, key);
            if (IsSolved(*scratch)) {
                return {.solved = true, .moves = cost.second, .boxMoves = cost.first};
            }
            ForEachMove(*scratch, key, [&](const GameState& game, bool boxMove) {
                std::string next = PositionKey(game);
                if (settled.count(next)) return;
                open[{cost.first + (boxMove ? 1 : 0), cost.second + 1}].push_back(std::move(next));
            });
        }
    }
    return {.reachable = settled.size()};
}

inline ReferenceResult Reference(const GameState& start, solver::Objective objective) {
    return objective == solver::Objective::Moves ? ReferenceMoves(start) : ReferenceBoxes(start);
}

}  // namespace kelvarin::testing
