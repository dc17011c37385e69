#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "generator/puzzle.h"
#include "solver/solver.h"

namespace kelvarin::generator {

// A puzzle's proven optimum and what the search scores it by.
struct Evaluation {
    bool solved = false;    // proven solvable, with an optimal solution below
    int moves = 0;          // letters of an optimal solution
    int boxLetters = 0;     // its box moves
    int unusedSquares = 0;  // floor the player never enters on the way
    int wallLines = 0;      // rows and columns inside the border that are all wall
    std::uint64_t explored = 0;
    std::string solution;
    int score = 0;
};

// What the search maximises: the optimum, with box moves counted double
// since walking is cheap to make long and dull to do, less the floor the
// solution never touches and the rows and columns left all wall (a puzzle
// of the size asked for should use it).
int ScoreOf(const Evaluation& evaluation);

int WallLines(const Puzzle& puzzle);

// Solves the puzzle for the fewest moves within the states limit. Unproven
// (limit reached) and unsolvable puzzles come back unsolved.
Evaluation Evaluate(const Puzzle& puzzle, std::uint64_t maxStates, const std::atomic<bool>* cancel);

// The solver's answer for the puzzle, searched on the calling thread.
solver::SolveResult SolvePuzzle(const Puzzle& puzzle, solver::Objective objective,
                                std::uint64_t maxStates, const std::atomic<bool>* cancel);

}  // namespace kelvarin::generator
