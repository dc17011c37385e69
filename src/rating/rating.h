#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/game_state.h"
#include "solver/solver.h"

namespace kelvarin::rating {

// Moves from the start within which a dead end counts as near.
inline constexpr int NearDeadEndMoves = 10;

// How a puzzle plays. Moves and walking are those of the puzzle's own
// fewest-moves solution (solver::SolveCanonical), the one that walks least;
// decisions, plain boxes and nesting those of a fewest-box-moves
// solution, which passes one configuration per box move: a decision is each
// configuration it passes before its last, and its options are every box
// move the player can make there without walking through a box.
struct Measures {
    int moves = 0;                     // of a fewest-moves solution
    int boxMoves = 0;                  // the fewest box moves that solve it
    double walkingShare = 0;           // steps over moves, the least of any fewest-moves solution
    std::uint64_t configurations = 0;  // box configurations reachable from the start
    std::uint64_t solvableConfigurations = 0;
    double branching = 0;             // solvable configurations ^ (1 / boxMoves)
    double nonLosingPerDecision = 0;  // options that keep the puzzle solvable, per decision
    double oneOptionShare = 0;        // decisions with one such option only
    double losingShare = 0;           // options at the decisions that lose the puzzle
    int nearDeadEnd = -1;  // the fewest moves to a dead end, if within NearDeadEndMoves; else -1
    double plainBoxShare = 0;  // box moves carrying a plain box
    int boxEntries = 0;        // small boxes carried into a large box
    int boxExits = 0;          // and out of one
    double floorShare = 0;     // reachable squares over the squares inside the border
    double corridorShare = 0;  // one-wide squares over reachable squares
    double boxesPer10Floor = 0;
    int wallLines = 0;  // rows and columns inside the border with no reachable square
    double score = 0;   // the grade's number
};

class Configurations;

// The measures of the configurations alone, for a start at configuration
// `from` (the dead end and the moves left out): what a generator can weigh
// before it searches for the fewest moves.
void MeasureBoxPlay(const Configurations& configurations, std::uint32_t from, Measures& measures);
// The room's measures: floor, corridors, boxes, all-wall lines.
void MeasureRoom(const GameState& start, const Configurations& configurations, Measures& measures);

enum class Grade : std::uint8_t { Novice, Apprentice, Adept, Expert, Master };

std::string_view GradeName(Grade grade);
// The grade of a score; its bounds are listed in the README.
Grade GradeOf(double score);
// What the grade is made of: box moves, the solvable configurations' count
// (as bits) weighed by how few decisions are forced, and the losing options.
double ScoreOf(const Measures& measures);

struct RateOptions {
    // maxStates counts box configurations in the exploration, then positions
    // in the search for the fewest moves.
    solver::Limits limits;
    // The distances of the configurations and the fewest-moves search, 0
    // for every core; any number gives the same figures and solution.
    int threads = 1;
    std::function<void(const solver::Progress&)> onProgress;
    const std::atomic<bool>* cancel = nullptr;
};

struct RateResult {
    solver::Outcome outcome = solver::Outcome::Limit;  // Solved: the measures are filled in
    solver::Stop stop = solver::Stop::None;
    Measures measures;
    std::string solution;       // the puzzle's own fewest-moves solution, measured
    solver::Progress explored;  // configurations, then the positions of the search
};

// Explores every box configuration reachable from the position as it stands
// (its history ignored), then finds the puzzle's own fewest-moves solution,
// and measures both. Never throws; past a limit the outcome is Limit.
RateResult Rate(const GameState& start, const RateOptions& options);

}  // namespace kelvarin::rating
