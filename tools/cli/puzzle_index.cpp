/*
 * Writes a run's puzzles into a folder, one file each, along with an index.json that describes
 * them. PuzzleFileName is used both for the files and for the index entries, so the two agree as
 * long as they are given the same count. The first failure ends the run of writes, and files
 * already written stay.
 */
#include "puzzle_index.h"

#include <filesystem>
#include <fstream>

#include "measures_json.h"

namespace kelvarin::cli {
namespace {

constexpr std::size_t kLeastDigits = 2;
constexpr int kIndent = 2;

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so a write that fails only then still shows in the state
    // tested next.
    out.close();
    if (out) return true;
    error = path.string() + ": cannot be written";
    return false;
}

}  // namespace

std::string PuzzleFileName(int index, int count) {
    // The width follows count, so names sort in number order: index 4 gives 05.kvn for a count of
    // 7 and 005.kvn for 100.
    const std::size_t digits = std::max(kLeastDigits, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    // The min keeps the unsigned subtraction from wrapping when the number is longer than the
    // width.
    number.insert(0, digits - std::min(digits, number.size()), '0');
    return number + ".kvn";
}

nlohmann::ordered_json PuzzleIndex(const std::vector<generator::GeneratedPuzzle>& puzzles,
                                   int count) {
    // Made an array from the start, so no puzzles gives [] and not null.
    auto list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const generator::GeneratedPuzzle& puzzle = puzzles[i];
        nlohmann::ordered_json entry;
        entry["name"] = PuzzleFileName(static_cast<int>(i), count);
        entry["width"] = puzzle.width;
        entry["height"] = puzzle.height;
        entry["moves"] = puzzle.moves;
        entry["boxMoves"] = puzzle.boxMoves;
        entry["solution"] = puzzle.solution;
        entry["explored"] = puzzle.explored;
        entry["measures"] = MeasuresJson(puzzle.measures);
        entry["grade"] = rating::GradeName(rating::GradeOf(puzzle.measures.score));
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json index;
    index["puzzles"] = std::move(list);
    return index;
}

bool WritePuzzles(const std::string& folder, const std::vector<generator::GeneratedPuzzle>& puzzles,
                  int count, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = folder + ": the folder cannot be made (" + code.message() + ")";
        return false;
    }
    const std::filesystem::path dir(folder);
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto name = PuzzleFileName(static_cast<int>(i), count);
        if (!WriteFile(dir / name, puzzles[i].text, error)) return false;
    }
    // Written last, once every file it names is in place.
    return WriteFile(dir / "index.json", PuzzleIndex(puzzles, count).dump(kIndent) + "\n", error);
}

}  // namespace kelvarin::cli
