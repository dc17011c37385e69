#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "generator/generator.h"

namespace kelvarin::cli {

// The folder `generate` fills. The puzzles go into a hidden folder made
// beside it, which then takes its place whole, so that the folder holds
// either what it held before or a run's files and an index that lists
// exactly them. A folder that holds anything but puzzle files and
// index.json is never replaced.
class OutputFolder {
  public:
    OutputFolder() = default;
    // Removes the hidden folder unless it took the folder's place.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Checks, before any work, that the folder can be made or replaced, and
    // makes the hidden folder; on failure answers false with the reason.
    bool Prepare(const std::string& folder, std::string& error);

    // Writes the puzzles and index.json, then puts them in the folder's place.
    bool Commit(const std::vector<generator::GeneratedPuzzle>& puzzles, int count,
                std::string& error);

  private:
    std::filesystem::path target_;
    std::filesystem::path hidden_;
};

}  // namespace kelvarin::cli
