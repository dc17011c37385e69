/*
 * Picks a start for a room by exploring its box configurations, ordering the unsolved ones by box
 * moves to solved, and taking the first that can be written as a game. The same Configurations
 * object then supplies the measures for the score, so its exploration has to finish before the
 * rest can run.
 */
#include "generator/design.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "rating/configurations.h"

namespace kelvarin::generator {
namespace {

// Configurations tried, farthest first, for one a file can start from.
constexpr std::size_t kStartsTried = 64;

Puzzle PuzzleOf(const GameState& game) {
    return Puzzle{game.width, game.height, game.playerRow, game.playerCol, game.board};
}

}  // namespace

std::optional<Design> DesignFrom(const Puzzle& room, std::uint64_t maxConfigurations,
                                 const std::atomic<bool>* cancel, bool* overLimit) {
    auto game = std::make_unique<GameState>();
    SetUpGame(room, *game);
    auto configurations = std::make_unique<rating::Configurations>(*game);
    rating::ExploreControl control;
    control.limits.maxStates = maxConfigurations;
    control.cancel = cancel;
    const solver::Stop stop = configurations->Explore(control);
    if (stop == solver::Stop::States && overLimit) *overLimit = true;
    // Stopping early for whatever reason gives no design, but the states limit alone raises
    // `overLimit`, which lets a caller tell too large a room from a cancelled search.
    if (stop != solver::Stop::None) return std::nullopt;
    std::vector<std::uint32_t> order;
    for (std::uint32_t id = 0; id < configurations->Count(); ++id) {
        if (configurations->BoxMovesToSolved(id) > 0) order.push_back(id);
    }
    // Farthest first, the first found of equals.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return configurations->BoxMovesToSolved(a) > configurations->BoxMovesToSolved(b);
    });
    const std::size_t tried = std::min(order.size(), kStartsTried);
    for (std::size_t i = 0; i < tried; ++i) {
        auto start = std::make_unique<GameState>(*game);
        // Each try works on a fresh copy of the game, so a refused start leaves nothing behind for
        // the next one.
        if (!configurations->WriteStart(order[i], *start)) continue;
        Design design{PuzzleOf(*start), {}};
        Evaluation& e = design.evaluation;
        e.solvable = true;
        e.explored = configurations->Count();
        rating::MeasureBoxPlay(*configurations, order[i], e.measures);
        rating::MeasureRoom(*start, *configurations, e.measures);
        // No solution has been walked yet, so the walking term is left out.
        e.score = ScoreOf(e.measures, false);
        return design;
    }
    return std::nullopt;
}

}  // namespace kelvarin::generator
