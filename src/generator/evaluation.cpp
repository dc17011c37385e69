/*
 * Scores a puzzle's measures and rates finished puzzles. ScoreOf starts from the rating library's
 * own score and adjusts it by the weights below, so it serves both rooms known by their
 * configurations alone and fully rated puzzles. Evaluate runs the full rating and fills in the
 * score when that succeeds.
 */
#include "generator/evaluation.h"

#include <algorithm>
#include <memory>

namespace kelvarin::generator {
namespace {

// Each is the score lost per unit past the collection's bound.
constexpr double kWalkingBound = 0.5;
constexpr double kWalkingWeight = 150;
constexpr double kFloorBound = 0.7;
constexpr double kFloorWeight = 100;
constexpr double kCorridorBound = 0.2;
constexpr double kCorridorWeight = 100;
constexpr double kWallLineWeight = 15;
constexpr double kOneOptionWeight = 60;
constexpr double kChoicesBound = 2.8;
constexpr double kChoicesWeight = 8;
constexpr double kPlainWeight = 20;
constexpr double kBranchingBound = 1.3;
constexpr double kBranchingWeight = 200;
constexpr double kDeadEndBonus = 5;

}  // namespace

double ScoreOf(const rating::Measures& m, bool walkingKnown) {
    double score = rating::ScoreOf(m);
    // A penalty starts past its bound and grows evenly: a walking share of 0.6 costs 150 * 0.1 =
    // 15, one of 0.4 nothing.
    if (walkingKnown) score -= kWalkingWeight * std::max(0.0, m.walkingShare - kWalkingBound);
    score -= kFloorWeight * std::max(0.0, kFloorBound - m.floorShare);
    score -= kCorridorWeight * std::max(0.0, m.corridorShare - kCorridorBound);
    score -= kWallLineWeight * m.wallLines;
    score -= kOneOptionWeight * m.oneOptionShare;
    score -= kChoicesWeight * std::max(0.0, kChoicesBound - m.nonLosingPerDecision);
    score -= kBranchingWeight * std::max(0.0, kBranchingBound - m.branching);
    // This term is added. The share is capped at a half, so plain boxes earn at most 20 * 0.5 =
    // 10.
    score += kPlainWeight * std::min(0.5, m.plainBoxShare);
    if (m.nearDeadEnd >= 0) score += kDeadEndBonus;
    return score;
}

Evaluation Evaluate(const Puzzle& puzzle, std::uint64_t maxStates,
                    const std::atomic<bool>* cancel) {
    auto game = std::make_unique<GameState>();
    SetUpGame(puzzle, *game);
    rating::RateOptions options;
    options.limits.maxStates = maxStates;
    options.cancel = cancel;
    const rating::RateResult result = rating::Rate(*game, options);
    Evaluation evaluation;
    evaluation.explored = result.explored.states;
    // A solution longer than the game's history can hold is handled like no solution: the result
    // keeps its defaults apart from `explored`.
    if (result.outcome != solver::Outcome::Solved || result.measures.moves > HistoryCapacity) {
        return evaluation;
    }
    evaluation.solvable = true;
    evaluation.rated = true;
    evaluation.measures = result.measures;
    evaluation.solution = result.solution;
    evaluation.score = ScoreOf(result.measures, true);
    return evaluation;
}

}  // namespace kelvarin::generator
