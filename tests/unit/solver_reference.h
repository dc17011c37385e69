#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// Every solution of the fewest moves, listed one by one: each position's
// distance from the start breadth first, then every way from the start that
// goes one distance further with each move and ends solved at the fewest
// (positions found to lead nowhere so are not tried twice). Empty when the
// start is solved or no solution exists.
inline std::vector<std::string> EveryFewestMovesSolution(const GameState& start) {
    auto scratch = std::make_unique<GameState>(start);
    std::unordered_map<std::string, int> distance{{PositionKey(start), 0}};
    std::vector<std::string> layer{PositionKey(start)};
    int fewest = 0;
    for (int depth = 1; fewest == 0 && !layer.empty() && !IsSolved(start); ++depth) {
        std::vector<std::string> next;
        for (const std::string& key : layer) {
            ForEachMove(*scratch, key, [&](const GameState& game, bool) {
                if (!distance.emplace(PositionKey(game), depth).second) return;
                if (IsSolved(game)) fewest = depth;
                next.push_back(PositionKey(game));
            });
        }
        layer = std::move(next);
    }
    std::vector<std::string> solutions;
    if (fewest == 0) return solutions;
    std::unordered_set<std::string> nowhere;
    std::string letters;
    // Answers whether a solution goes on from the position.
    std::function<bool(const std::string&)> extend = [&](const std::string& key) {
        const int depth = static_cast<int>(letters.size());
        LoadPosition(*scratch, key);
        if (depth == fewest) {
            if (!IsSolved(*scratch)) return false;
            solutions.push_back(letters);
            return true;
        }
        std::vector<std::pair<char, std::string>> children;
        ForEachMove(*scratch, key, [&](const GameState& game, bool) {
            const std::string child = PositionKey(game);
            const auto it = distance.find(child);
            if (it != distance.end() && it->second == depth + 1 && !nowhere.count(child)) {
                children.emplace_back(game.history[0], child);
            }
        });
        bool any = false;
        for (const auto& [letter, child] : children) {
            letters.push_back(letter);
            any = extend(child) || any;
            letters.pop_back();
        }
        if (!any) nowhere.insert(key);
        return any;
    };
    extend(PositionKey(start));
    return solutions;
}

inline ReferenceResult Reference(const GameState& start, solver::Objective objective) {
    return objective == solver::Objective::Moves ? ReferenceMoves(start) : ReferenceBoxes(start);
}

}  // namespace kelvarin::testing
