#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "generator/generator.h"

namespace kelvarin::cli {

// The file name of puzzle `index` (from 0) of `count`: its number from 1,
// with leading zeros so that the names sort in order ("01.kvn").
std::string PuzzleFileName(int index, int count);

// index.json: {"puzzles":[{"name", "width", "height", "moves", "boxMoves",
// "solution", "explored", "measures", "grade"}, ...]} in the order of the
// files, the measures as `rate --json` gives them.
nlohmann::ordered_json PuzzleIndex(const std::vector<generator::GeneratedPuzzle>& puzzles,
                                   int count);

// Writes every puzzle file and index.json into the folder, creating it.
// On failure answers false with the reason in `error`.
bool WritePuzzles(const std::string& folder, const std::vector<generator::GeneratedPuzzle>& puzzles,
                  int count, std::string& error);

}  // namespace kelvarin::cli
